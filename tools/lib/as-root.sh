# Sourced by the scripts that change the machine: as_root runs a command as root, directly
# when this already is root, else through sudo; missing_packages names the Debian packages not
# installed yet, and install_packages installs packages with a fresh package list.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# One name a line, of the packages $@ (name or name:arch) that are not installed.
missing_packages() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

# sudo drops the environment, so the frontend goes in through env.
install_packages() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}
