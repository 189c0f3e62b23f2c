# shellcheck shell=bash
# Sourced by the Windows sessions (tests/windows/winsession.sh): reading back
# what a person sees, with OCR. The summary page's seventeen figures on the
# screen and on the printed page, and the text of a message box. Needs
# ImageMagick (import, convert), tesseract and pdftoppm; `fail` comes from
# tests/e2e/xsession.sh.
# shellcheck disable=SC2154 # captions (tests/e2e/driving.sh) and windows_tests come from the session

# --- Where the figures are ---------------------------------------------------

# Each figure's box on the summary page, left and top edge in twips in its
# client area (summary/form2.cpp); every box is 735 x 285 twips. Its caption
# stands at x 960 (left column) or 4200 (right column), level with the box.
page_boxes=(
    "120 1200" "120 1680" "120 2160" "120 2640" "120 3120"
    "120 3600" "120 4080" "120 4560" "120 5040" "120 5520"
    "3240 1200" "3240 1800" "3240 2400" "3240 3000" "3240 3600" "3240 4200" "3240 4800"
)
readonly PAGE_BOX_WIDTH=735 PAGE_BOX_HEIGHT=285
caption_left() { if (($1 == 120)); then echo 960; else echo 4200; fi; }

# Scratch space for pictures, made once per session.
readback_dir() {
    [ -d "$XSESSION_DIR/readback" ] || mkdir "$XSESSION_DIR/readback"
    echo "$XSESSION_DIR/readback"
}

# --- Reading ----------------------------------------------------------------

# One line of text in a picture, as OCR reads it after TREATMENT (ImageMagick
# options) with page segmentation PSM. Each box is read alone: read together,
# tesseract takes a lone "0" for "6)" or "(0)" often enough.
ocr_line() {
    local picture=$1 psm=$2 treated
    shift 2
    treated=${picture%.png}-treated.png
    convert "$picture" "$@" -bordercolor white -border 20 "$treated"
    # The first line read, without its blanks; all of OCR's output is read,
    # so that nothing in the pipe is cut off early.
    tesseract "$treated" - --psm "$psm" 2>/dev/null | tr -d '\f' |
        awk 'NF && !done { sub(/^[ \t]+/, ""); sub(/[ \t]+$/, ""); print; done = 1 }'
}

# Whether a picture has any ink on it: an empty box shows nothing at all.
has_ink() {
    local dark
    dark=$(convert "$1" -colorspace gray -threshold 50% -negate -format '%[fx:mean]' info:)
    awk -v d="$dark" 'BEGIN { exit !(d > 0.001) }'
}

# OCR's reading of a box: its whole text, or the start of a text too long
# for the box, cut at the box's edge through a glyph that OCR then reads as
# something else.
reads_as() {
    local seen=$1 text=$2
    [ "$seen" = "$text" ] && return 0
    ((${#seen} >= 5 && ${#seen} < ${#text})) && [[ $text == "${seen:0:${#seen}-1}"* ]]
}

# How a box is read: on the screen its digits are some eight pixels high,
# which OCR reads well only enlarged, and no one enlargement suits every
# glyph; the paper's are large enough as they are. The first reading that
# is the expected text counts: a wrong figure is not read as the right one
# by any of them, while each of them alone misreads a right one now and
# then. A point one pixel wide is read as a blank, or not at all, as often
# as not; on the screen a blank between digits counts as the point.
screen_readings=("7 -resize 400%" "7 -resize 600%" "8 -resize 600%" "7 -resize 300%" "8 -resize 800%"
    "7 -resize 500% -blur 0x2 -threshold 60%")
paper_readings=("7" "8" "7 -resize 50%")

# Checks the figures read from OUT (screen_figures or page_figures) against
# the expected ones; LABEL says which reading this is.
check_figures() {
    local out=$1 label=$2 kind n crop reading read_right kept wrong=""
    local -a readings seen
    shift 2
    local expected=("$@")
    kind=$(cat "$out/kind")
    if [ "$kind" = screen ]; then readings=("${screen_readings[@]}"); else readings=("${paper_readings[@]}"); fi
    for ((n = 1; n <= 17; n++)); do
        crop=$out/$(printf 'box-%02d.png' "$n")
        if [ -z "${expected[n - 1]}" ]; then
            has_ink "$crop" ||
                continue
            wrong+=$'\n'"  figure $n (${captions[n - 1]}): expected an empty box, reads \"$(ocr_line "$crop" 7)\""
            continue
        fi
        seen=()
        read_right=no
        for reading in "${readings[@]}"; do
            # shellcheck disable=SC2086 # a reading is a page segmentation and options
            seen+=("$(ocr_line "$crop" $reading)")
            if [ "$kind" = screen ]; then
                # shellcheck disable=SC2001 # a point between two digits
                seen[-1]=$(sed 's/\([0-9]\) \([0-9]\)/\1.\2/' <<<"${seen[-1]}")
            fi
            if reads_as "${seen[-1]}" "${expected[n - 1]}"; then
                read_right=yes
                break
            fi
        done
        [ "$read_right" = yes ] ||
            wrong+=$'\n'"  figure $n (${captions[n - 1]}): expected \"${expected[n - 1]}\", reads$(printf ' "%s"' "${seen[@]}")"
    done
    if [ -n "$wrong" ]; then
        # Kept for a look after the session's own folder is gone.
        kept=$(mktemp -d "${TMPDIR:-/tmp}/korvane-readback-XXXXXX")
        cp -r "$out/." "$kept/"
        fail "$label:$wrong"$'\n'"  (the pictures read are in $kept)"
    fi
    ok "$label: all 17 figures read right"
}

# The summary page's boxes on the screen, into OUT/box-01.png ... box-17.png.
# The page must lie clear of other windows.
screen_figures() {
    local window=$1 menu=$2 out=$3 n left top
    mkdir -p "$out"
    echo screen >"$out/kind"
    import -silent -window "$window" "$out/window.png" || fail "could not grab the summary page"
    for ((n = 1; n <= 17; n++)); do
        read -r left top <<<"${page_boxes[n - 1]}"
        # Inside the box's two-pixel border.
        convert "$out/window.png" -crop "$(($(px $PAGE_BOX_WIDTH) - 4))x$(($(px $PAGE_BOX_HEIGHT) - 4))+$(($(px "$left") + 2))+$((menu + $(px "$top") + 2))" \
            +repage -colorspace gray "$out/$(printf 'box-%02d.png' "$n")"
    done
}

# The boxes of a printed page, into OUT/box-01.png ... box-17.png; OUT/words
# gets all the page's text. The job is rasterized at 300 dpi; where the page
# lies on the paper, and at what scale, comes from where its captions are
# read.
page_figures() {
    local pdf=$1 out=$2 n left top fit scale x0 y0 band inside l t r b
    mkdir -p "$out"
    echo paper >"$out/kind"
    pdftoppm -r 300 -gray -png -singlefile "$pdf" "$out/paper" || fail "pdftoppm cannot read $pdf"
    tesseract "$out/paper.png" "$out/paper" --psm 3 tsv >/dev/null 2>&1 || fail "tesseract cannot read the page"
    awk -F'\t' 'NR > 1 && $1 == 5 { print $12 }' "$out/paper.tsv" | tr '\n' ' ' >"$out/words"

    # Each caption's place on the page (pixels), then the fit.
    for ((n = 1; n <= 17; n++)); do
        read -r left top <<<"${page_boxes[n - 1]}"
        echo "$(px "$(caption_left "$left")") $(px "$top") ${captions[n - 1]}"
    done >"$out/captions"
    fit=$(awk -F'\t' -f "$windows_tests/pagefit.awk" "$out/captions" "$out/paper.tsv") ||
        fail "too few captions read on the page to place it: $(cat "$out/words")"
    read -r scale x0 y0 <<<"$fit"

    for ((n = 1; n <= 17; n++)); do
        read -r left top <<<"${page_boxes[n - 1]}"
        # A band around the box, wide enough whatever the caption's text
        # height; the box's border lines inside it give its exact inside.
        band=$(awk -v s="$scale" -v x0="$x0" -v y0="$y0" -v bx="$(px "$left")" -v by="$(px "$top")" \
            -v bw="$(px $PAGE_BOX_WIDTH)" -v bh="$(px $PAGE_BOX_HEIGHT)" \
            'BEGIN { printf "%dx%d+%d+%d", s * (bw + 6), s * (bh + 10), x0 + s * (bx - 3), y0 + s * (by - 10) }')
        convert "$out/paper.png" -crop "$band" +repage "$out/band.png"
        inside=$(convert "$out/band.png" -depth 8 -compress none pgm:- |
            awk -v need="$(awk -v s="$scale" -v bw="$(px $PAGE_BOX_WIDTH)" 'BEGIN { print int(s * bw * 0.8) }')" \
                -f "$windows_tests/boxinside.awk") ||
            fail "no box for figure $n (${captions[n - 1]}) on the page, where its caption puts it ($band)"
        read -r l t r b <<<"$inside"
        # Clear of the border's own shading.
        l=$((l + 6)) t=$((t + 6)) r=$((r - 6)) b=$((b - 6))
        convert "$out/band.png" -crop "$((r - l + 1))x$((b - t + 1))+$l+$t" +repage -white-threshold 75% \
            "$out/$(printf 'box-%02d.png' "$n")"
    done
}

# --- Words --------------------------------------------------------------------

# Text as compared here: letters and digits only, in lower case. OCR's
# reading of quotation marks, brackets and blanks is not what is looked at.
letters() { tr '[:upper:]' '[:lower:]' <<<"$1" | tr -cd 'a-z0-9'; }

# Text as words: runs of anything but letters, digits, "." and "#" become
# one blank.
letters_and_blanks() {
    tr '[:upper:]' '[:lower:]' <<<"$1" | sed 's/[^a-z0-9.#]\{1,\}/ /g; s/^ //; s/ $//'
}

# Whether OCR's reading of a text is that text: the same letters and digits,
# with a misread letter or two in a long text forgiven.
text_reads_as() {
    local seen expected
    seen=$(letters "$1")
    expected=$(letters "$2")
    awk -v a="$seen" -v b="$expected" 'BEGIN {
        n = length(a); m = length(b)
        for (j = 0; j <= m; j++) d[0, j] = j
        for (i = 1; i <= n; i++) {
            d[i, 0] = i
            for (j = 1; j <= m; j++) {
                cost = substr(a, i, 1) != substr(b, j, 1)
                v = d[i - 1, j - 1] + cost
                if (d[i - 1, j] + 1 < v) v = d[i - 1, j] + 1
                if (d[i, j - 1] + 1 < v) v = d[i, j - 1] + 1
                d[i, j] = v
            }
        }
        exit !(d[n, m] <= 1 + m / 40)
    }'
}

# What a message box says, read off the screen: its text without the label
# of its button.
box_text() {
    local window=$1 out
    out=$(readback_dir)
    import -silent -window "$window" "$out/box.png" || fail "could not grab the message box"
    convert "$out/box.png" -colorspace gray -resize 300% "$out/box-large.png"
    tesseract "$out/box-large.png" - --psm 6 2>/dev/null | tr -d '\f' | sed '/^[[:space:]]*$/d' |
        sed '${/^[[:space:]]*OK[[:space:]]*$/d}' | tr '\n' ' '
}

# Where a word is drawn in a window, read off the screen: "X Y" of its middle.
word_at() {
    local window=$1 word=$2 out
    out=$(readback_dir)
    import -silent -window "$window" "$out/where.png" || return 1
    convert "$out/where.png" -colorspace gray -resize 300% "$out/where-large.png"
    tesseract "$out/where-large.png" "$out/where" --psm 11 tsv >/dev/null 2>&1 || return 1
    awk -F'\t' -v word="$word" 'NR > 1 && $1 == 5 && $12 == word {
        printf "%d %d\n", ($7 + $9 / 2) / 3, ($8 + $10 / 2) / 3; found = 1; exit }
        END { exit !found }' "$out/where.tsv"
}
