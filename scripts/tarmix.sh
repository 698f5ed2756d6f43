#!/bin/sh
# The installation's uninstall script. scripts/run installs it as tarmix.sh in
# the program folder; the uninstaller (plondra) starts it from there after its
# checks. It removes what scripts/run installed: the programs, the help and
# the auto-start entry. The data folder dane/ with your data file and the
# copies kept beside it stays, so that nothing you entered is lost by mistake;
# delete it yourself when you no longer want it.
set -eu
# The program folder, exactly as it is named: a command substitution drops
# the line breaks at the end of what it reads, so the "x" after the path keeps
# a name that ends in one from turning into its neighbour's.
script=$(readlink -f -- "$0" && echo x)
script=${script%?x}
folder=${script%/*}
rm -f -- "$folder/brivna" "$folder/plondra" "$folder/dane/devededu"
rm -rf -- "$folder/HELP"
rm -f -- "${XDG_CONFIG_HOME:-$HOME/.config}/autostart/Brivna.desktop"
rm -f -- "$folder/tarmix.sh"
printf 'Tallowby was removed from %s.\n' "$folder"
printf 'Your data is still in %s/dane; delete that folder when you no longer need it.\n' "$folder"
