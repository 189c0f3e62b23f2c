# shellcheck shell=bash
# Sourced by the sessions that drive the real program on an X server as a
# person would: where its controls are, finding its windows, clicking menu
# entries and spinner arrows, typing into boxes, and Print with the job it
# hands the printer. The same for the Linux program and for korvane.exe
# under Wine, whose windows Wine puts on X with the same client areas.
#
# A session sets, once they exist: program (the program's process id), tally
# and tally_menu (the tally sheet's window and the height of its menu bar),
# page and page_menu (the same for the summary page). `fail` comes from
# tests/e2e/xsession.sh.
# shellcheck disable=SC2034,SC2154 # shared with, and set by, the sessions

# Generous, for a loaded CI machine, the sanitizer build and Wine; nothing
# here is expected to take more than a second or two.
WAIT=${WAIT:-30}

ok() { echo "ok: $*"; }

# --- Where things are --------------------------------------------------------

# The layout tables are in twips; the program rounds them to pixels so.
px() { echo $((($1 + 7) / 15)); }

# Each counter: spinner, its box, and the spinner's left and top edge in
# twips in the tally sheet's client area (tally/mainform.cpp and
# tally/counters.h). S1 sits inside Frame1 but lands on the same place.
declare -gA spin_left spin_top spinner_of
# In a function, so its names stay its own: a session sourcing this has
# names of its own.
read_spinner_table() {
    local spinner box left top
    while read -r spinner box left top; do
        spin_left[$spinner]=$left
        spin_top[$spinner]=$top
        spinner_of[$box]=$spinner
    done <<'EOF'
S1  t1  120  960
S2  t2  120  1320
S3  t3  120  1680
S4  t4  120  2040
S5  t5  120  2400
S6  t6  120  2760
S7  t7  120  3120
S8  T8  120  3480
SG1 TG1 3720 960
SG2 TG2 3720 1320
SG3 TG3 3720 1680
SW1 W1  3720 3000
SW3 W2  3720 3360
SW4 W3  3720 3720
EOF
}
read_spinner_table
readonly BOX_OFFSET=240 # twips from a spinner's left edge to its box's
readonly TALLY_CLIENT_HEIGHT=305 PAGE_CLIENT_HEIGHT=404 # pixels below the menu bar

# The seventeen captions of the summary page, in the order of its rows.
captions=(
    "Total # of Serves" 'Total "In" Serves' 'Percentage "In"' 'Total "Out" Serves'
    'Percentage "Out"' "Double Faults" "Total Aces" "Percentage of Aces" "Faults"
    "Percentage of Faults" "Total Points Played" "Total Points Won" "Total Points Lost"
    "Enforced Errors" "Percentage of Enforced Errors" "Winners" "Percentage of Winners"
)

# The figures of the match the sessions count (2, 8, 4, 11, 1, 3, 5, 7 serves
# in t1 to T8; 6, 9, 10, 12, 13, 14 in TG1 to W3), Text1 to Text17, in
# MATCH_FIGURES. Figure 1 = t1+t2+t3+t4+t5+t6+t7+T8 = 41, the total every
# percentage is of; percentages to 15 significant digits (41 is prime: x/41
# repeats with period 5).
MATCH_FIGURES=(
    41               #  1 all serves
    14               #  2 t1+t2+t5+t6 = 2+8+1+3
    34.1463414634146 #  3 14/41*100 = 34.14634146341463...
    9                #  4 t3+t7 = 4+5
    21.9512195121951 #  5 9/41*100 = 21.95121951219512...
    5                #  6 t7
    3                #  7 t1+t5 = 2+1
    7.31707317073171 #  8 3/41*100 = 7.317073170731707... (rounded up)
    9                #  9 t3+t7 = 4+5
    21.9512195121951 # 10 9/41*100
    72               # 11 t1+t5+t7+TG1+TG2+TG3+W1+W2+W3 = 2+1+5+6+9+10+12+13+14
    42               # 12 t1+t5+W1+W2+W3 = 2+1+12+13+14
    30               # 13 t7+TG1+TG2+TG3 = 5+6+9+10
    11               # 14 t7+TG1 = 5+6
    26.8292682926829 # 15 11/41*100 = 26.82926829268292...
    16               # 16 t1+t5+W2 = 2+1+13
    39.0243902439024 # 17 16/41*100 = 39.02439024390243...
)

# --- Windows -----------------------------------------------------------------

# Sets WX WY (the window's inside, on the screen) and WW WH. xdotool's own
# geometry is off by the frame under openbox; xwininfo's is not.
window_info() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    WX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    WY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    WW=$(sed -n 's/^ *Width: *//p' <<<"$info")
    WH=$(sed -n 's/^ *Height: *//p' <<<"$info")
    WINFO=$info
}

is_visible() {
    [[ $(xwininfo -id "$1" 2>/dev/null) == *"Map State: IsViewable"* ]]
}

visible_titled() {
    WANTED_TITLE=$1
    local id
    for id in $(xdotool search --onlyvisible --class korvane 2>/dev/null || true); do
        has_wanted_title "$id" && return 0
    done
    return 1
}

# Whether a window of that title is visible, or becomes so: right after a
# modal box closes, Wine is still handing the other windows their state
# back, which a busy machine makes take a while. A window that is gone for
# good is only known after the whole wait.
still_visible_titled() {
    local deadline=$((SECONDS + WAIT))
    until visible_titled "$1"; do
        [ $SECONDS -le $deadline ] || return 1
        sleep 0.1
    done
}

wait_until_gone() {
    local title=$1 deadline=$((SECONDS + WAIT))
    while visible_titled "$title"; do
        [ $SECONDS -le $deadline ] || fail "the window \"$title\" is still up after ${WAIT} s"
        sleep 0.05
    done
}

# In front and with the keyboard, as after a click on its title bar; the
# summary page may lie over the tally sheet.
activate() {
    timeout "$WAIT" xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        fail "window $1 (\"$(xdotool getwindowname "$1" 2>/dev/null)\") could not be brought to the front"
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# The popup a menu title opened: a window of the program that the window
# manager does not frame, hanging from the bottom edge of the menu bar.
# Sets POPUP.
wait_for_popup() {
    local owner=$1 menu=$2 id deadline=$((SECONDS + WAIT))
    window_info "$owner" || fail "window $owner is gone"
    local below=$((WY + menu)) left=$WX right=$((WX + WW))
    while [ $SECONDS -le $deadline ]; do
        for id in $(xdotool search --onlyvisible --class korvane 2>/dev/null || true); do
            window_info "$id" || continue
            [[ $WINFO == *"Override Redirect State: yes"* ]] || continue
            if ((WY >= below - 2 && WY <= below + 2 && WX >= left && WX < right)); then
                POPUP=$id
                return 0
            fi
        done
        xsession_alive "$program" || break
        sleep 0.05
    done
    fail "no menu opened below the menu bar of window $owner"
}

# Clicks a menu title, then entry ENTRY of the COUNT entries of its popup.
choose() {
    local window=$1 menu=$2 title_x=$3 entry=$4 count=$5 what=$6
    activate "$window"
    click "$window" "$title_x" $((menu / 2))
    wait_for_popup "$window" "$menu"
    window_info "$POPUP"
    # Entries share the popup's height evenly; aim at the middle of one.
    click "$POPUP" 20 $((WH * (2 * entry - 1) / (2 * count)))
    local deadline=$((SECONDS + WAIT))
    while is_visible "$POPUP"; do
        [ $SECONDS -le $deadline ] || fail "the menu stayed open after choosing $what"
        sleep 0.05
    done
    ok "chose $what"
}

# --- The tally sheet ---------------------------------------------------------

# The lower arrow counts up, the upper one down (ui/spinner.h); a spinner is
# 17 pixels square and each arrow is 8 pixels high in the Fusion style.
lower_arrow() { arrow "$1" 13 "$2"; }
upper_arrow() { arrow "$1" 4 "$2"; }
arrow() {
    local spinner=$1 dy=$2 times=$3
    local x=$(($(px "${spin_left[$spinner]}") + 8))
    local y=$((tally_menu + $(px "${spin_top[$spinner]}") + dy))
    xdotool mousemove --window "$tally" "$x" "$y" click --repeat "$times" --delay 30 1
}

# Counts the match of MATCH_FIGURES on the tally sheet, all but t6, which
# each session counts in a way of its own: arrows both ways, at 0 too, and
# a count typed over a box's text.
count_the_match() {
    lower_arrow S1 2
    lower_arrow S2 9
    upper_arrow S2 1
    lower_arrow S3 4
    lower_arrow S5 1
    lower_arrow S7 5
    upper_arrow S8 1 # at 0: must stay 0, or T8 ends up other than 7
    lower_arrow S8 7
    lower_arrow SG1 6
    lower_arrow SG2 9
    upper_arrow SG3 1 # the same at 0, or TG3 ends up other than 10
    lower_arrow SG3 10
    lower_arrow SW1 12
    lower_arrow SW3 15
    upper_arrow SW3 2
    lower_arrow SW4 14 # W3 starts as " 0"; the spinner writes over it
    type_into t4 11    # S4 stays at 0; the text is what counts
}

# Replaces the text of a counter's box by typing, as a person corrects a count.
type_into() {
    local box=$1 text=$2 spinner=${spinner_of[$1]}
    click "$tally" $(($(px $((spin_left[$spinner] + BOX_OFFSET))) + 12)) \
        $((tally_menu + $(px "${spin_top[$spinner]}") + 9))
    xdotool key ctrl+a
    xdotool type "$text"
}

is_warning_or_page() {
    local title
    title=$(xdotool getwindowname "$1" 2>/dev/null) || return 1
    [ "$title" = Error ] || [ "$title" = Form2 ]
}

# --- Printing ----------------------------------------------------------------

# The sessions print to the private printer of tests/support/with-printer.sh,
# which keeps every job as a PDF in KORVANE_TEST_PRINT_OUT.
need_private_printer() {
    if [ -z "${KORVANE_TEST_PRINT_OUT:-}" ] || [ ! -d "$KORVANE_TEST_PRINT_OUT" ]; then
        fail "no private printer; run this through tests/support/with-printer.sh"
    fi
}

pdfs_now() { find "$KORVANE_TEST_PRINT_OUT" -maxdepth 1 -name '*.pdf' | sort; }

# Print, Print on the summary page; sets PRINTED to the PDF the printer kept.
print_page() {
    local before new f deadline
    before=$(pdfs_now)
    choose "$page" "$page_menu" 18 1 1 "Print, Print"
    deadline=$((SECONDS + 60))
    while :; do
        # The printer writes the file as the job arrives.
        new=$(comm -13 <(printf '%s\n' "$before") <(pdfs_now) | sed '/^$/d')
        if [ -n "$new" ]; then
            [ "$(wc -l <<<"$new")" -eq 1 ] || fail "one Print made more than one job: $new"
            f=$new
            if [[ $(tail -c 16 "$f") == *%%EOF* ]]; then
                PRINTED=$f
                ok "the printer got ${f##*/}"
                return 0
            fi
        fi
        # The program says why when it cannot print.
        visible_titled Print && fail "the program put up a message \"Print\" instead of printing"
        xsession_alive "$program" || fail "no complete PDF reached the printer${f:+ ($f is unfinished)}"
        [ $SECONDS -le $deadline ] || fail "no complete PDF reached the printer within 60 s${f:+ ($f is unfinished)}"
        sleep 0.1
    done
}

# File, View Summary, when the summary page is to come up without a warning;
# sets page and page_menu.
view_summary() {
    choose "$tally" "$tally_menu" 18 1 2 "File, View Summary"
    page=$(wait_for_window Form2 "$WAIT") || {
        visible_titled Error && fail "View Summary put up a message \"Error\" instead of the summary page"
        fail "no summary page (Form2) appeared"
    }
    visible_titled Error && fail "View Summary put up a message \"Error\" beside the summary page"
    window_info "$page"
    page_menu=$((WH - PAGE_CLIENT_HEIGHT))
    ((page_menu > 0 && page_menu < 60)) || fail "the summary page is $WH pixels high, an odd menu bar of $page_menu"
}
