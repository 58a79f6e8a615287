#pragma once
// The datasets of the window: SQLDataSet1 reads rows for DataSetProvider1, which hands them to
// ClientDataSet1 in one packet; SQLQuery1 runs statements without rows. Each is wired to the
// one before it when it is made.

#include <string>
#include <vector>

#include "db/Rows.h"
#include "db/SqlConnection.h"

namespace db {

class SqlDataSet {
public:
    explicit SqlDataSet(SqlConnection& connection) : connection_(connection) {}

    std::string commandText;

    // Runs the query commandText, without its leading blanks, on the connection (opening it
    // when needed) and reads every row.
    Rows readAll();

private:
    SqlConnection& connection_;
};

class DataSetProvider {
public:
    explicit DataSetProvider(SqlDataSet& dataSet) : dataSet_(dataSet) {}

    // Every row of commandText, which becomes the dataset's query; errors leave with trailing
    // full stops, blanks and control characters removed from their message.
    Rows getRecords(const std::string& commandText);

private:
    SqlDataSet& dataSet_;
};

class ClientDataSet {
public:
    explicit ClientDataSet(DataSetProvider& provider) : provider_(provider) {}

    std::string commandText;

    void open();   // fetches every row through the provider, once
    void close();  // drops the rows
    bool active() const { return active_; }
    const Rows& rows() const { return rows_; }

private:
    DataSetProvider& provider_;
    bool active_ = false;
    Rows rows_;
};

class SqlQuery {
public:
    explicit SqlQuery(SqlConnection& connection) : connection_(connection) {}

    std::vector<std::string> sql;  // statement text, one entry per line

    // Runs the lines of sql, each followed by CR LF, as one statement without result rows.
    void execSql();

private:
    SqlConnection& connection_;
};

// The provider's trimming of error messages.
std::string trimProviderMessage(std::string message);

}  // namespace db
