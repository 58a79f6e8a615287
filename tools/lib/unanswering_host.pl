#!/usr/bin/perl
# A host of 127.0.0.1 that does not answer, for the scripts that start the real program:
#   unanswering_host.pl dropping   drops every connection request, as a host that is switched
#                                  off or behind a VPN that is down does: its listen queue is
#                                  full, so the kernel ignores each new SYN;
#   unanswering_host.pl mute       takes every connection and never speaks, as a hung server.
# Prints its port once it is ready, then holds until its standard input ends or it is killed.
use strict;
use warnings;
use IO::Socket::INET;

my $kind = shift // '';
die "usage: unanswering_host.pl dropping|mute\n" unless $kind eq 'dropping' || $kind eq 'mute';

# Not through the constructor's Listen, which takes 0 for its default.
my $listener = IO::Socket::INET->new(LocalAddr => '127.0.0.1', LocalPort => 0, Proto => 'tcp')
    or die "cannot bind: $!\n";
listen($listener, $kind eq 'dropping' ? 0 : 8) or die "cannot listen: $!\n";
my $port = $listener->sockport;

# With a backlog of 0 Linux queues one finished handshake and one more in the making: two
# requests nobody accepts fill both.
my @queued;
if ($kind eq 'dropping') {
    for (1 .. 2) {
        my $request = IO::Socket::INET->new(
            PeerAddr => '127.0.0.1', PeerPort => $port, Proto => 'tcp', Blocking => 0)
            or die "cannot fill the listen queue: $!\n";
        push @queued, $request;
    }
}

$| = 1;
print "$port\n";
1 while read(STDIN, my $ignored, 4096);
