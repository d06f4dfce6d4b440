#!/bin/bash
# normcalc-cli's completion as each shell finds and runs it. The three files
# are laid out as the package installs them, below one data folder, and each
# shell is pointed there (XDG_DATA_DIRS, zsh's fpath), so a wrong name or
# place fails too. bash's completion is driven for real: bash-completion loads
# the file on demand, and the function it registers gets COMP_WORDS, COMP_CWORD,
# COMP_LINE and COMP_POINT as bash sets them for a table of partial command
# lines. Its expected answers come from the tool's own --help, parsed here,
# or are literal; fish answers lines with its complete -C, and zsh's line
# editor, on a pseudo-terminal, gets them with a Tab.
#
#   bash tests/cli/completion_test.sh NORMCALC-CLI BASH-FILE ZSH-FILE FISH-FILE
set -u
tool=$(realpath "$1") bash_file=$(realpath "$2") zsh_file=$(realpath "$3")
fish_file=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
share=$work/share
mkdir -p "$share/bash-completion/completions" "$share/zsh/vendor-completions" \
  "$share/fish/vendor_completions.d"
cp "$bash_file" "$share/bash-completion/completions/normcalc-cli"
cp "$zsh_file" "$share/zsh/vendor-completions/_normcalc-cli"
cp "$fish_file" "$share/fish/vendor_completions.d/normcalc-cli.fish"
# The shells write their caches and settings below these, not the user's.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_DATA_DIRS=$share
mkdir -p "$HOME" "$work/bin"
# The tool on the PATH as installed: fish loads a command's completion only
# for a command it can find.
ln -s "$tool" "$work/bin/normcalc-cli"
export PATH=$work/bin:$PATH

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# What --help shows: the commands (a name at the start of a line, in the
# column layout) and each command's options, "--name" or "--name VALUE", where
# a value's name starts with a capital ("N", "C|locale") and a description
# does not (--help's own is "Print ...", after two blanks or more).
help_commands() {
  "$tool" --help | sed -n -E 's/^  ([a-z][a-z0-9-]*)( {2,}.*)?$/\1/p'
}
help_options() {
  "$tool" "$@" --help | sed -n -E 's/^  (-[a-z],)?(--[a-z-]+)( [A-Z][^ ]*)?( .*)?$/\2\3/p'
}
sorted() { tr ' ' '\n' | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'; }

commands=$(help_commands | tr '\n' ' ')
[ -n "$commands" ] || fail "no command found in normcalc-cli --help"
case " $commands " in *" sf "*) ;; *) fail "sf is not among the commands of --help: $commands" ;; esac

# ---- bash ------------------------------------------------------------------

# Runs bash's completion for a command line whose cursor is at its end and
# prints COMPREPLY sorted. The line is split into words as bash splits it:
# at blanks, and "=" a word of its own (it is in COMP_WORDBREAKS).
bash_complete() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    # The file is found by the command name, as on first Tab.
    __load_completion normcalc-cli || { echo "no completion loaded"; exit 1; }
    function=$(complete -p normcalc-cli | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
    [ -n "$function" ] || { echo "no function registered"; exit 1; }
    COMP_LINE=$1 COMP_POINT=${#1}
    COMP_WORDS=()
    for word in $1; do
      while [[ $word == *=* ]]; do
        [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
        COMP_WORDS+=("=")
        word=${word#*=}
      done
      [[ -n $word ]] && COMP_WORDS+=("$word")
    done
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    cd "$2"
    "$function" normcalc-cli "${COMP_WORDS[COMP_CWORD]}" "$prev"
    printf "%s\n" "${COMPREPLY[@]}"
  ' completion-test "$1" "${2:-$work}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# expect_bash LINE WORDS: the completion of LINE is exactly WORDS (any order).
expect_bash() {
  local got wanted
  got=$(bash_complete "$1")
  wanted=$(echo "$2" | sorted)
  [ "$got" = "$wanted" ] || fail "bash: '$1' gave [$got], not [$wanted]"
}

expect_bash "normcalc-cli " "$commands"
expect_bash "normcalc-cli s" "$(printf '%s\n' $commands | grep '^s' | tr '\n' ' ')"
expect_bash "normcalc-cli s" "sf"
expect_bash "normcalc-cli -" "-h --help --version"
expect_bash "normcalc-cli --" "--help --version"
expect_bash "normcalc-cli --help s" "sf"
expect_bash "normcalc-cli sf --de" "--decimal-mark --delimiter"
expect_bash "normcalc-cli sf --decimal-mark " "locale"
expect_bash "normcalc-cli sf --decimal-mark l" "locale"
expect_bash "normcalc-cli sf --decimal-mark=" "locale"
expect_bash "normcalc-cli sf --decimal-mark=lo" "locale"
expect_bash "normcalc-cli table --format " "text csv markdown"
expect_bash "normcalc-cli table --format=m" "markdown"
expect_bash "normcalc-cli table --digits 4 --format c" "csv"
# Options anywhere after the command, texts among them; none after "--".
expect_bash "normcalc-cli sf 1.96 --str" "--strict"
expect_bash "normcalc-cli sf --field 2 --str" "--strict"
expect_bash "normcalc-cli sf -- --str" ""
# A value of the user's own (a number, a character): nothing to offer.
expect_bash "normcalc-cli sf --field " ""
expect_bash "normcalc-cli sf --delimiter " ""
# A text is a number: no commands, no file names.
expect_bash "normcalc-cli sf " ""
expect_bash "normcalc-cli sf 1.9" ""
expect_bash "normcalc-cli nosuch --" ""

# Every command offers exactly the options its --help lists.
for command in $commands; do
  options=$(help_options "$command" | sed 's/ .*//' | tr '\n' ' ')
  [ -n "$options" ] || fail "no option found in normcalc-cli $command --help"
  expect_bash "normcalc-cli $command --" "$options"
  # An option that takes a file completes file names in the folder.
  for file_option in $(help_options "$command" | sed -n 's/ FILE$//p'); do
    mkdir -p "$work/files/sub"
    touch "$work/files/zs.txt" "$work/files/zz.csv"
    got=$(bash_complete "normcalc-cli $command $file_option z" "$work/files")
    [ "$got" = "zs.txt zz.csv" ] || fail "bash: $command $file_option z gave [$got]"
    got=$(bash_complete "normcalc-cli $command $file_option s" "$work/files")
    [ "$got" = "sub" ] || fail "bash: $command $file_option s gave [$got]"
  done
done

# ---- fish ------------------------------------------------------------------

fish_version=$(fish --version) || fail "fish does not run"
# Its settings (where config.fish adds XDG_DATA_DIRS's vendor folders) and a
# folder with no file that a wrong completion of file names would offer.
mkdir -p "$work/empty"
cd "$work/empty" || exit 1
fish -n "$fish_file" || fail "fish: the file does not parse"
# fish's own completion of a line, the candidates without their descriptions.
expect_fish() {
  local got wanted
  got=$(fish -c 'complete -C"$argv[1]"' "$1" 2>&1 | cut -f1 | sort | tr '\n' ' ' |
    sed 's/ $//')
  wanted=$(echo "$2" | sorted)
  [ "$got" = "$wanted" ] || fail "fish: '$1' gave [$got], not [$wanted]"
}
expect_fish "normcalc-cli s" "sf"
expect_fish "normcalc-cli sf --de" "--decimal-mark --delimiter"
expect_fish "normcalc-cli sf --decimal-mark " "locale"
expect_fish "normcalc-cli table --format " "text csv markdown"
expect_fish "normcalc-cli sf --field 2 --str" "--strict"
expect_fish "normcalc-cli sf " ""
# Every command, each with its description beside it.
got=$(fish -c 'complete -C"normcalc-cli "' | cut -f1 | grep -v '^-' | sorted)
[ "$got" = "$(echo "$commands" | sorted)" ] || fail "fish: the commands were [$got]"
undescribed=$(fish -c 'complete -C"normcalc-cli "' | grep -v "	." || true)
[ -z "$undescribed" ] || fail "fish: commands without a description: $undescribed"

# ---- zsh -------------------------------------------------------------------

zsh -n "$zsh_file" || fail "zsh: the file does not parse"
# zsh completes only in its line editor: an interactive zsh on a pseudo-
# terminal (zsh/zpty) gets the line and a Tab, then a command that prints a
# mark. The editor takes keys in order, so whatever the Tab wrote (the word
# put in, or the list of candidates) is on the terminal before the mark; the
# mark is written as MA""RK so that its echo does not match. Keys go only
# after the prompt that follows READY, and none of them is one the terminal
# itself acts on (Ctrl-A Ctrl-K clears the line, not Ctrl-U): until the
# editor has drawn its prompt the terminal may still be in line mode, where
# Ctrl-U would erase the line before the editor ever saw the Tab.
zsh_terminal() {
  zsh -f -c '
    zmodload zsh/zpty || exit 1
    zpty shell "zsh -f -i"
    zpty -w shell "PS1=\"PRO\"\"MPT> \"; fpath=(\"$1\" \$fpath); bindkey -e; autoload -U compinit; compinit -u -d \"$2\""
    zpty -w shell "print RE\"\"ADY"
    zpty -r -m shell out "*READY*PROMPT> *" || exit 1
    zpty -w -n shell "$3"$'"'"'\t'"'"'
    zpty -w shell $'"'"'\C-a\C-k'"'"'"print MA\"\"RK"
    zpty -r -m shell out "*MARK*" || exit 1
    print -r -- "$out"
    zpty -d shell
  ' zsh-terminal "$share/zsh/vendor-completions" "$work/zcompdump" "$1" |
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr '\r\a' '\n\n'
}
# zsh_shows SHOWN TEXT...: SHOWN holds each TEXT.
zsh_shows() {
  local shown=$1
  shift
  for text in "$@"; do
    case "$shown" in
      *"$text"*) ;;
      *) return 1 ;;
    esac
  done
}
# expect_zsh LINE TEXT...: after Tab on LINE the terminal shows each TEXT.
# The editor sometimes reads the Tab together with the keys after it, and with
# keys waiting it may drop what the Tab would show; a fresh terminal then shows
# it. A completion that is wrong shows wrong on every try.
expect_zsh() {
  local line=$1 shown try
  shift
  for try in 1 2 3; do
    shown=$(zsh_terminal "$line")
    zsh_shows "$shown" "$@" && return 0
  done
  fail "zsh: '$line' did not show all of: $* (three tries; the last showed: $(echo "$shown" | tr '\n' ' '))"
}
expect_zsh "normcalc-cli s" "normcalc-cli sf "
expect_zsh "normcalc-cli sf --de" "--decimal-mark" "--delimiter"
expect_zsh "normcalc-cli sf --decimal-mark " "normcalc-cli sf --decimal-mark locale "
expect_zsh "normcalc-cli table --format " "csv" "markdown" "text"
expect_zsh "normcalc-cli table --form" "normcalc-cli table --format="

if [ "$failures" -ne 0 ]; then
  echo "$failures completion checks failed"
  exit 1
fi
echo "completion: bash, $fish_version and zsh agree with normcalc-cli --help"
