#!/usr/bin/perl
# A link between the program and a Firebird server on 127.0.0.1, for the scripts that start the
# real program:
#   link.pl LISTEN_PORT TARGET_PORT DELAY_MS
# forwards every connection to 127.0.0.1:LISTEN_PORT to 127.0.0.1:TARGET_PORT, each byte
# DELAY_MS late each way, as a slow line paces a run, whatever the machine's own pace. Prints
# "ready" once it listens. Stopped (SIGSTOP) it holds every byte, as a link that died without a
# word; killed, it closes both sides of every connection, as a network that fails.
use strict;
use warnings;
use IO::Select;
use IO::Socket::INET;
use Time::HiRes qw(time);

# A side that has gone fails the write instead, which closes its pair.
$SIG{PIPE} = 'IGNORE';

my ($listen_port, $target_port, $delay_ms) = @ARGV;
die "usage: link.pl LISTEN_PORT TARGET_PORT DELAY_MS\n" unless defined $delay_ms;
my $delay = $delay_ms / 1000;

my $listener = IO::Socket::INET->new(
    LocalAddr => '127.0.0.1', LocalPort => $listen_port, Proto => 'tcp', Listen => 8,
    ReuseAddr => 1) or die "cannot listen on $listen_port: $!\n";
my $select = IO::Select->new($listener);

# By file number: the socket, the other side's number, the bytes due to be written to it
# ([time, bytes], oldest first), and whether the other side has ended.
my (%socket, %other, %due, %ended);

sub connect_pair {
    my $client = $listener->accept or return;
    my $server = IO::Socket::INET->new(
        PeerAddr => '127.0.0.1', PeerPort => $target_port, Proto => 'tcp') or return;
    for my $side ($client, $server) {
        $socket{fileno $side} = $side;
        $due{fileno $side} = [];
        $select->add($side);
    }
    $other{fileno $client} = fileno $server;
    $other{fileno $server} = fileno $client;
}

sub close_pair {
    my ($number) = @_;
    my @sides = ($number, $other{$number});
    for my $side (@sides) {
        next unless defined $side && $socket{$side};
        $select->remove($socket{$side});
        close $socket{$side};
        delete $_->{$side} for \%socket, \%other, \%due, \%ended;
    }
}

# A side that ends is read no more; the pair closes once what it sent has been passed on.
sub read_from {
    my ($side) = @_;
    my $number = fileno $side;
    return unless defined $number && $socket{$number};
    if (sysread($side, my $bytes, 65536)) {
        push @{$due{$other{$number}}}, [time + $delay, $bytes];
    } else {
        $select->remove($side);
        $ended{$other{$number}} = 1;
    }
}

sub write_due {
    my $now = time;
    for my $number (keys %due) {
        my $queue = $due{$number} or next;
        while (@$queue && $queue->[0][0] <= $now) {
            my $bytes = (shift @$queue)->[1];
            my $written = 0;
            while ($written < length $bytes) {
                my $count = syswrite($socket{$number}, $bytes, length($bytes) - $written, $written);
                if (!$count) { close_pair($number); last }
                $written += $count;
            }
            last unless $socket{$number};
        }
        close_pair($number) if $socket{$number} && $ended{$number} && !@$queue;
    }
}

sub seconds_to_next_due {
    my $next;
    for my $queue (values %due) {
        $next = $queue->[0][0] if @$queue && (!defined $next || $queue->[0][0] < $next);
    }
    return undef unless defined $next;
    my $left = $next - time;
    return $left > 0 ? $left : 0;
}

$| = 1;
print "ready\n";
while (1) {
    for my $side ($select->can_read(seconds_to_next_due())) {
        if ($side == $listener) { connect_pair() } else { read_from($side) }
    }
    write_due();
}
