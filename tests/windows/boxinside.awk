# The inside of a text box's border in a picture of a band around it: reads
# a plain PGM (what ImageMagick writes with -compress none pgm:-) and prints
# "LEFT TOP RIGHT BOTTOM", the first pixels inside the four border lines. A
# border row is a run of ink at least `need` pixels long (a figure's digits
# never make one: there is space between them); a border column runs the
# whole height between the top and bottom borders. Exits 1 without a box.

function ink(value) { return value < 225 }

{
    for (i = 1; i <= NF; i++) {
        if (header < 4) {
            if (header == 1) width = $i
            if (header == 2) height = $i
            header++
            continue
        }
        pixel[count % width, int(count / width)] = $i
        count++
    }
}

END {
    if (!width || count < width * height)
        exit 1
    for (y = 0; y < height; y++) {
        run = best = 0
        for (x = 0; x < width; x++) {
            run = ink(pixel[x, y]) ? run + 1 : 0
            if (run > best) best = run
        }
        border_row[y] = best >= need
    }
    for (y = 0; y < height && !border_row[y]; y++);
    for (; y < height && border_row[y]; y++);
    top = y
    for (y = height - 1; y >= 0 && !border_row[y]; y--);
    for (; y >= 0 && border_row[y]; y--);
    bottom = y
    if (top >= bottom)
        exit 1
    for (x = 0; x < width; x++) {
        run = best = 0
        for (y = top; y <= bottom; y++) {
            run = ink(pixel[x, y]) ? run + 1 : 0
            if (run > best) best = run
        }
        border_column[x] = best >= (bottom - top + 1) * 0.9
    }
    for (x = 0; x < width && !border_column[x]; x++);
    for (; x < width && border_column[x]; x++);
    left = x
    for (x = width - 1; x >= 0 && !border_column[x]; x--);
    for (; x >= 0 && border_column[x]; x--);
    right = x
    if (left >= right)
        exit 1
    print left, top, right, bottom
}
