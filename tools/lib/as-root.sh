# Sourced by the scripts that change the machine: as_root runs a command as root, directly
# when this already is root, else through sudo; install_packages installs Debian packages with
# a fresh package list.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# sudo drops the environment, so the frontend goes in through env.
install_packages() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}
