// Holds row locks for an end-to-end run, as another user of the sales system would: runs SQL in
// a transaction of its own on DATABASE (as SYSDBA), prints "held", keeps the transaction open
// until a line or the end of its standard input comes, then commits it when the line reads
// "commit" and prints "committed", else rolls it back and prints "released".
// Usage: hold_rows DATABASE PASSWORD SQL

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "support/Session.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATABASE PASSWORD SQL\n", argv[0]);
        return 2;
    }
    try {
        testsupport::Session session(argv[1], argv[2]);
        session.begin();
        session.run(argv[3]);
        std::cout << "held" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        if (line == "commit") {
            session.commit();
            std::cout << "committed" << std::endl;
        } else {
            session.rollback();
            std::cout << "released" << std::endl;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hold_rows: %s\n", error.what());
        return 1;
    }
}
