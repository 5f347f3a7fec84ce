// CCalendarPanelSet: the calendar mode's twenty panel slots and what the
// calendar window does for the panels' events: ranks renumbered after a
// focus change, the linked move that carries every panel along with the one
// dragged, and the arrow-key nudge of the others.
#pragma once

#include <windows.h>

#include <memory>

#include "calendar/CalendarPanel.h"
#include "calendar/core/PanelSet.h"

class CCalendarPanelSet {
public:
    // owner and reportTo as each panel gets them.
    CCalendarPanelSet(HWND owner, HWND reportTo) : owner_(owner), reportTo_(reportTo) {}
    // Removes every panel.
    ~CCalendarPanelSet() { RemoveAll(); }
    CCalendarPanelSet(const CCalendarPanelSet&) = delete;
    CCalendarPanelSet& operator=(const CCalendarPanelSet&) = delete;

    // The first free slot, or -1 when all twenty are in use.
    int FirstFreeSlot() const;
    int InUseCount() const;
    // Places a calendar in the slot with the guide flag, clear of keepClear
    // (screen); false as Place fails.
    bool Place(int slot, CVirtualDib& background, PackedDib block, const CalendarStyle& style, bool guide,
               const RECT& keepClear);
    // The panel of a slot in use, else null.
    CCalendarPanel* InSlot(int slot);
    // The in-use panel of that rank, else null.
    CCalendarPanel* WithRank(int rank);
    void RemoveAll();

    // A panel's event command (3032, 3034 to 3040); false for any other command.
    bool OnPanelCommand(UINT command);

    void RenumberRanks();
    // Every panel takes the guide flag and paints itself again.
    void ApplyGuide(bool guide);
    // The shared blink phase inverted, every outline drawn again with it.
    void Blink();

    // The linked move's operations act only while this is set.
    bool linkedMove = false;

private:
    void StartLinkedMove();
    void CarryFollowers();
    void EndLinkedMove();
    void NudgeOthers(int dx, int dy);
    CCalendarPanel* Captured();

    HWND owner_;
    HWND reportTo_;
    int blink_ = 0;
    std::unique_ptr<CCalendarPanel> slots_[kCalendarSlots];
};
