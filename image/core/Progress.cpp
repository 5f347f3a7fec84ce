/*
 * Thins a loop's progress reports to every c-th item.
 */
#include "image/core/Progress.h"

void ReportPercent(Progress* progress, int i, int count) {
    if (!progress) return;
    int c = count / 100;
    // A count under 100 would otherwise make i % c divide by zero.
    if (c == 0) c = 1;
    if (i % c == 0) progress->Position(i / c, i % c);
}
