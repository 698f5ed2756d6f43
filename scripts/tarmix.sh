#!/bin/sh
# The installation's uninstall script. scripts/run installs it as tarmix.sh in
# the program folder; the uninstaller (plondra) starts it from there after its
# checks. It removes what scripts/run installed: the programs, the help and
# the auto-start entry. The data folder dane/ with your data file and the
# copies kept beside it stays, so that nothing you entered is lost by mistake;
# delete it yourself when you no longer want it.
#
# Plondra hands over the program folder it checked as an open descriptor
# (/dev/fd/N, the first argument), and the script works inside that very
# folder: a link that took the folder's name after the check leads nowhere
# else, since no name is looked up again. Started by hand, without an
# argument, the script works in the folder it lies in.
set -eu
if [ $# -gt 0 ]; then
  folder=$1
  shown=${0%/*}
else
  # The folder exactly as it is named: a command substitution drops the
  # line breaks at the end of what it reads, so the "x" after the path
  # keeps a name that ends in one from turning into its neighbour's.
  script=$(readlink -f -- "$0" && echo x)
  script=${script%?x}
  folder=${script%/*}
  shown=$folder
fi
cd -P -- "$folder"
rm -f -- brivna plondra dane/devededu
rm -rf -- HELP
rm -f -- "${XDG_CONFIG_HOME:-$HOME/.config}/autostart/Brivna.desktop"
rm -f -- tarmix.sh
printf 'Tallowby was removed from %s.\n' "$shown"
printf 'Your data is still in %s/dane; delete that folder when you no longer need it.\n' "$shown"
