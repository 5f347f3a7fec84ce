// Where a long picture operation reports how far it got: a progress bar's
// range and position messages, or nothing.
#pragma once

class Progress {
public:
    virtual ~Progress() = default;
    // The bar's range becomes 0..high.
    virtual void Range(int high) = 0;
    // The position message: the position, and the remainder the operation passes along.
    virtual void Position(int position, int remainder) = 0;
};

// Before item i of count, when i is a multiple of count / 100 (at least 1):
// position i / c, remainder i mod c.
void ReportPercent(Progress* progress, int i, int count);
