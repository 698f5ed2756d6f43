#!/bin/sh
# The installation's uninstall script. scripts/run installs it as tarmix.sh in
# the program folder; the uninstaller (plondra) starts it from there after its
# checks. It removes what scripts/run installed: the programs, the help and
# the auto-start entry. The data folder dane/ with your data file and the
# copies kept beside it stays, so that nothing you entered is lost by mistake;
# delete it yourself when you no longer want it.
set -eu
folder=$(dirname -- "$(readlink -f -- "$0")")
rm -f -- "$folder/brivna" "$folder/plondra" "$folder/dane/devededu"
rm -rf -- "$folder/HELP"
rm -f -- "${XDG_CONFIG_HOME:-$HOME/.config}/autostart/Brivna.desktop"
rm -f -- "$folder/tarmix.sh"
echo "Tallowby was removed from $folder."
echo "Your data is still in $folder/dane; delete that folder when you no longer need it."
