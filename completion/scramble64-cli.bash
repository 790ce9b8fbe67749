# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
#
# bash completion for scramble64-cli. The options, and which of them take a value, are read from
# the program's own --help, and the code pages from --list-code-pages, so that this file follows
# the program it completes.

# The first two columns of each line of --list-code-pages: the number and the name.
_scramble64_cli_code_pages() {
  "$1" --list-code-pages 2>/dev/null | while read -r number name _; do
    printf '%s\n' "$number" ${name:+"$name"}
  done
}

# Options that --help shows with a value (--code-page=CP), and their short forms on the same line.
_scramble64_cli_options_with_values() {
  "$1" --help 2>/dev/null | sed -nE 's/^ +(-[[:alnum:]], )?(--[[:alnum:]-]+)=.*/\1\2/p' |
    tr -d ',' | tr ' ' '\n'
}

_scramble64_cli() {
  local cur prev words cword split
  _init_completion -s || return

  local program=$1
  local with_values
  with_values=" $(_scramble64_cli_options_with_values "$program" | tr '\n' ' ') "

  case $prev in
    -c | --code-page)
      mapfile -t COMPREPLY < <(compgen -W "$(_scramble64_cli_code_pages "$program")" -- "$cur")
      return
      ;;
  esac
  if [[ $with_values == *" $prev "* ]]; then
    return
  fi
  $split && return

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_parse_help "$program")" -- "$cur")
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi

  local i command=
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} == -- ]]; then
      break
    elif [[ $with_values == *" ${words[i]} "* ]]; then
      ((i++))
    elif [[ ${words[i]} != -* ]]; then
      command=${words[i]}
      break
    fi
  done
  if [[ -z $command ]]; then
    mapfile -t COMPREPLY < <(compgen -W 'encode decode' -- "$cur")
  else
    _filedir
  fi
}
complete -F _scramble64_cli scramble64-cli
