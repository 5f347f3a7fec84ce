/*
 * Owns the panels by slot and turns the commands they send into action on the rest of the group. A
 * slot is free when it has no panel or when its panel has removed itself, so lookups go through
 * InSlot, which hides such leftovers. Ranks order the panels from the front, beginning at 1, and
 * both carrying and nudging walk them in that order. A linked move runs in three steps: the drag's
 * start gives each other panel its offset from the cursor, each drag step carries them, and the
 * end restores their full picture.
 */
#include "calendar/CalendarPanelSet.h"

#include <utility>

#include "resources/resource.h"

namespace {

constexpr int kHighestCarriedRank = kCalendarSlots;
constexpr int kHighestNudgedRank = 30;

}  // namespace

int CCalendarPanelSet::FirstFreeSlot() const {
    for (int slot = 0; slot < kCalendarSlots; ++slot)
        if (!slots_[slot] || !slots_[slot]->InUse()) return slot;
    return -1;
}

int CCalendarPanelSet::InUseCount() const {
    int count = 0;
    for (const auto& panel : slots_) count += panel && panel->InUse() ? 1 : 0;
    return count;
}

// An occupied slot is refused, so the caller must free it first. When the panel itself cannot be
// placed, its unused object stays behind and the slot still counts as free.
bool CCalendarPanelSet::Place(int slot, CVirtualDib& background, PackedDib block, const CalendarStyle& style,
                              bool guide, const RECT& keepClear) {
    if (slot < 0 || slot >= kCalendarSlots || InSlot(slot)) return false;
    // A panel removed from its own menu left its object behind: it goes now.
    slots_[slot] = std::make_unique<CCalendarPanel>(owner_, reportTo_);
    CCalendarPanel& panel = *slots_[slot];
    panel.guide = guide;
    // The current phase is handed over so that the newcomer blinks in step with the others.
    panel.blink = blink_;
    if (!panel.Place(slot, background, std::move(block), style, keepClear)) return false;
    // The new panel lies on top of the others: it ranks first, so that a
    // linked move carries it before it was ever clicked.
    panel.rank = kJustFocusedRank;
    RenumberRanks();
    return true;
}

CCalendarPanel* CCalendarPanelSet::InSlot(int slot) {
    if (slot < 0 || slot >= kCalendarSlots) return nullptr;
    CCalendarPanel* panel = slots_[slot].get();
    return panel && panel->InUse() ? panel : nullptr;
}

CCalendarPanel* CCalendarPanelSet::WithRank(int rank) {
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        CCalendarPanel* panel = InSlot(slot);
        if (panel && panel->rank == rank) return panel;
    }
    return nullptr;
}

void CCalendarPanelSet::RemoveAll() {
    for (auto& panel : slots_) panel.reset();
}

bool CCalendarPanelSet::OnPanelCommand(UINT command) {
    switch (command) {
    case ID_PANEL_FOCUSED: RenumberRanks(); return true;
    case ID_PANEL_DRAG_START: StartLinkedMove(); return true;
    case ID_PANEL_DRAG_END: EndLinkedMove(); return true;
    case ID_PANEL_DRAGGED: CarryFollowers(); return true;
    case ID_PANEL_MOVED_UP: NudgeOthers(0, -1); return true;
    case ID_PANEL_MOVED_DOWN: NudgeOthers(0, 1); return true;
    case ID_PANEL_MOVED_LEFT: NudgeOthers(-1, 0); return true;
    case ID_PANEL_MOVED_RIGHT: NudgeOthers(1, 0); return true;
    default: return false;
    }
}

// Ranks are copied out by slot, renumbered by the free function of the same name and written back.
// A free slot goes in as rank 0 and not in use, and its result is dropped.
void CCalendarPanelSet::RenumberRanks() {
    int ranks[kCalendarSlots] = {};
    bool inUse[kCalendarSlots] = {};
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        const CCalendarPanel* panel = InSlot(slot);
        inUse[slot] = panel != nullptr;
        ranks[slot] = panel ? panel->rank : 0;
    }
    ::RenumberRanks(ranks, inUse, kCalendarSlots);
    for (int slot = 0; slot < kCalendarSlots; ++slot)
        if (CCalendarPanel* panel = InSlot(slot)) panel->rank = ranks[slot];
}

void CCalendarPanelSet::ApplyGuide(bool guide) {
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        if (CCalendarPanel* panel = InSlot(slot)) {
            panel->guide = guide;
            panel->Paint();
        }
    }
}

// Only outlines are drawn, without blending the calendars again; DrawOutline itself passes over
// panels that have neither guide nor frame.
void CCalendarPanelSet::Blink() {
    blink_ = 1 - blink_;
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        if (CCalendarPanel* panel = InSlot(slot)) {
            panel->blink = blink_;
            panel->DrawOutline();
        }
    }
}

CCalendarPanel* CCalendarPanelSet::Captured() {
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        CCalendarPanel* panel = InSlot(slot);
        if (panel && panel->IsDragging()) return panel;
    }
    return nullptr;
}

// All followers take the same cursor but keep their own offsets, which preserves the spacing
// between the panels throughout the drag.
void CCalendarPanelSet::StartLinkedMove() {
    const CCalendarPanel* dragged = Captured();
    if (!linkedMove || !dragged) return;
    for (int slot = 0; slot < kCalendarSlots; ++slot) {
        CCalendarPanel* panel = InSlot(slot);
        if (panel && !panel->IsDragging()) panel->StartFollowing(dragged->DragCursor());
    }
}

void CCalendarPanelSet::CarryFollowers() {
    const CCalendarPanel* dragged = Captured();
    if (!linkedMove || !dragged) return;
    // A panel ranked outside 1 to kHighestCarriedRank would be left behind, so ranks must be up to
    // date before a drag. A panel placed after the drag began is not following and stays where it
    // is.
    for (int rank = 1; rank <= kHighestCarriedRank; ++rank) {
        for (int slot = 0; slot < kCalendarSlots; ++slot) {
            CCalendarPanel* panel = InSlot(slot);
            if (panel && panel->rank == rank && !panel->IsDragging() && panel->IsFollowing())
                panel->FollowTo(dragged->DragCursor());
        }
    }
}

// Stopping also repaints, so every panel in use is drawn in full again, the dragged one included.
void CCalendarPanelSet::EndLinkedMove() {
    if (!linkedMove) return;
    for (int slot = 0; slot < kCalendarSlots; ++slot)
        if (CCalendarPanel* panel = InSlot(slot)) panel->StopFollowing();
}

void CCalendarPanelSet::NudgeOthers(int dx, int dy) {
    if (!linkedMove) return;
    // Starts at 2 because rank 1 is taken to be the panel that received the key and has already
    // moved in OnKey; from 1 it would move two pixels. MoveBy sends no report, so a nudge does not
    // set off another. Ranks that no panel holds match nothing.
    for (int rank = 2; rank <= kHighestNudgedRank; ++rank) {
        for (int slot = 0; slot < kCalendarSlots; ++slot) {
            CCalendarPanel* panel = InSlot(slot);
            if (panel && panel->rank == rank) panel->MoveBy(dx, dy);
        }
    }
}
