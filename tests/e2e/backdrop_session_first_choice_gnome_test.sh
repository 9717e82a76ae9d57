#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first choice's rule under GNOME: its background in GSettings stays until the first OK too.
FIRST_CHOICE_DESKTOP=GNOME
# shellcheck source=backdrop_session_first_choice_test.sh
source "$(dirname "$0")/backdrop_session_first_choice_test.sh"
