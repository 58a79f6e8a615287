#!/usr/bin/perl
# An RFC 3161 time-stamp server on 127.0.0.1 for the signing test, over a certificate made for it:
#   timestamp_server.pl CERT KEY FOLDER
# answers each POSTed time-stamp query with `openssl ts -reply`, signed with KEY (CERT, whose
# extended key usage is timeStamping), keeping its files in FOLDER. Prints its port once it is
# ready, then serves until its standard input ends, 300 s pass or 50 queries are answered.
use strict;
use warnings;
use IO::Select;
use IO::Socket::INET;

my ($cert, $key, $folder) = @ARGV;
die "usage: timestamp_server.pl CERT KEY FOLDER\n" unless defined $folder;

open(my $config, '>', "$folder/tsa.cnf") or die "cannot write $folder/tsa.cnf: $!\n";
print $config <<"END";
[tsa]
default_tsa = test_tsa
[test_tsa]
serial = $folder/tsa.serial
signer_cert = $cert
signer_key = $key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
ess_cert_id_alg = sha256
ess_cert_id_chain = no
END
close($config);
open(my $serial, '>', "$folder/tsa.serial") or die "cannot write $folder/tsa.serial: $!\n";
print $serial "01\n";
close($serial);

my $listener = IO::Socket::INET->new(
    LocalAddr => '127.0.0.1', LocalPort => 0, Proto => 'tcp', Listen => 8, ReuseAddr => 1)
    or die "cannot listen: $!\n";
$| = 1;
print $listener->sockport, "\n";

my $select = IO::Select->new($listener, \*STDIN);
my $deadline = time + 300;
for (my $answered = 0; $answered < 50 && time < $deadline;) {
    for my $ready ($select->can_read($deadline - time)) {
        exit 0 if $ready == \*STDIN && sysread(STDIN, my $ignored, 4096) == 0;
        next unless $ready == $listener;
        my $client = $listener->accept or next;
        answer($client);
        close($client);
        $answered++;
    }
}

# One HTTP request: its headers, then the query of Content-Length bytes.
sub answer {
    my ($client) = @_;
    my $length = 0;
    while (my $line = <$client>) {
        $length = $1 if $line =~ /^Content-Length:\s*(\d+)/i;
        last if $line =~ /^\r?\n$/;
    }
    read($client, my $query, $length) == $length or return;
    open(my $out, '>:raw', "$folder/query.tsq") or return;
    print $out $query;
    close($out);
    my $status = system('openssl', 'ts', '-reply', '-config', "$folder/tsa.cnf",
        '-queryfile', "$folder/query.tsq", '-out', "$folder/reply.tsr");
    my $reply = '';
    if ($status == 0 && open(my $in, '<:raw', "$folder/reply.tsr")) {
        local $/;
        $reply = <$in>;
    }
    my $head = $status == 0 ? "200 OK" : "500 Internal Server Error";
    print $client "HTTP/1.1 $head\r\nContent-Type: application/timestamp-reply\r\n",
        "Content-Length: ", length($reply), "\r\nConnection: close\r\n\r\n", $reply;
}
