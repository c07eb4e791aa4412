# Sourced, not run: copies ROOT's content generators and assets into a fresh folder, $work,
# removed on exit, so a check can regenerate or break content without touching ROOT.
#   . tools/content/copy_aside.sh ROOT      sets $root (absolute) and $work
root=$(cd "$1" && pwd) || exit 1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools"
cp -r "$root/tools/content" "$work/tools/content" || exit 1
cp -r "$root/assets" "$work/assets" || exit 1
