# Where a printed summary page lies on its raster: reads the captions' places
# on the page (first file: "X Y CAPTION", pixels) and tesseract's TSV of the
# raster (second file, tab-separated), finds each caption's words there, and
# prints "SCALE X0 Y0" with raster = X0/Y0 + SCALE * page. The offsets hold
# the captions' text tops, which lie a little below their labels' tops.
# Exits 1 when fewer than four captions were read.

function words_of(text) {
    text = tolower(text)
    gsub(/[^a-z0-9.#]+/, " ", text)
    gsub(/^ +| +$/, "", text)
    return text
}

FNR == NR {
    split($0, field, " ")
    caption = $0
    sub(/^[^ ]+ [^ ]+ /, "", caption)
    n++
    page_x[n] = field[1]
    page_y[n] = field[2]
    caption_words[n] = words_of(caption)
    next
}

FNR > 1 && $1 == 5 && words_of($12) != "" {
    line = $3 "-" $4 "-" $5
    if (!(line in count))
        lines[++line_count] = line
    c = ++count[line]
    word[line, c] = words_of($12)
    word_left[line, c] = $7
    word_top[line, c] = $8
}

END {
    # Longer captions first, and each line read taken once: "Faults" is also
    # the end of "Double Faults" and of "Percentage of Faults".
    for (i = 1; i <= n; i++) {
        length_of[i] = split(caption_words[i], unused, " ")
        if (length_of[i] > longest)
            longest = length_of[i]
    }
    found = 0
    for (m = longest; m >= 1; m--) {
        for (i = 1; i <= n; i++) {
            if (length_of[i] != m)
                continue
            split(caption_words[i], wanted, " ")
            for (j = 1; j <= line_count; j++) {
                line = lines[j]
                if (line in taken)
                    continue
                # The whole line, or all of it but the figure read before
                # the caption (a right-hand box stands on its line).
                first = count[line] - m + 1
                if (first < 1 || first > 2)
                    continue
                same = 1
                for (t = 1; t <= m; t++)
                    if (word[line, first + t - 1] != wanted[t]) {
                        same = 0
                        break
                    }
                if (!same)
                    continue
                taken[line] = 1
                top = word_top[line, first]
                for (t = 2; t <= m; t++)
                    if (word_top[line, first + t - 1] < top)
                        top = word_top[line, first + t - 1]
                found++
                px[found] = page_x[i]; py[found] = page_y[i]
                rx[found] = word_left[line, first]; ry[found] = top
                break
            }
        }
    }
    if (found < 4)
        exit 1
    # One scale for both directions, as the page is printed in proportion;
    # least squares over every caption found.
    for (i = 1; i <= found; i++) {
        mpx += px[i]; mpy += py[i]; mrx += rx[i]; mry += ry[i]
    }
    mpx /= found; mpy /= found; mrx /= found; mry /= found
    for (i = 1; i <= found; i++) {
        num += (px[i] - mpx) * (rx[i] - mrx) + (py[i] - mpy) * (ry[i] - mry)
        den += (px[i] - mpx) ^ 2 + (py[i] - mpy) ^ 2
    }
    scale = num / den
    printf "%.4f %.1f %.1f\n", scale, mrx - scale * mpx, mry - scale * mpy
}
