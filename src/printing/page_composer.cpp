// Condensing of colliding texts on a sheet before it reaches the printer.
#include "printing/page_composer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace tlx {

namespace {

// Device units below which two edges count as touching (far below a printer's dot).
constexpr double kEpsilon = 1e-6;

// The scale at which a text, condensed about its anchor, brings its right end to edge (left:
// false) or its left end to edge (left: true); a huge value when that side cannot move.
double ScaleToReach(const ComposedText& t, bool leftSide, double edge) {
    const double reach = leftSide ? t.anchor - t.x : t.x + t.width - t.anchor;
    if (reach <= kEpsilon) return 1e9;
    return leftSide ? (t.anchor - edge) / reach : (edge - t.anchor) / reach;
}

// Condenses t to at most scale (never below the smallest scale); true when it changed.
bool Condense(ComposedText& t, double scale) {
    scale = std::max(scale, kSmallestScale);
    if (scale >= t.scale - kEpsilon) return false;
    t.scale = scale;
    return true;
}

// Makes room between a (the left text) and b (the right one): labels give way before values;
// two of a kind that can both give way share the narrowing.
bool MakeRoom(ComposedText& a, ComposedText& b, double gap) {
    const double aReach = a.x + a.width - a.anchor, bReach = b.anchor - b.x;
    if (a.number == b.number && aReach > kEpsilon && bReach > kEpsilon) {
        const double shared = (b.anchor - a.anchor - gap) / (aReach + bReach);
        if (a.scale <= shared) return Condense(b, ScaleToReach(b, true, a.Right() + gap));
        if (b.scale <= shared) return Condense(a, ScaleToReach(a, false, b.Left() - gap));
        const bool changed = Condense(a, shared);
        return Condense(b, shared) || changed;
    }
    struct Candidate {
        ComposedText* t;
        bool leftSide;  // b moves its left end; a moves its right end
        double Needed(const ComposedText& a, const ComposedText& b, double gap) const {
            return leftSide ? ScaleToReach(b, true, a.Right() + gap) : ScaleToReach(a, false, b.Left() - gap);
        }
    };
    Candidate c[2] = {{&a, false}, {&b, true}};
    const double na = c[0].Needed(a, b, gap), nb = c[1].Needed(a, b, gap);
    const bool bFirst = a.number != b.number ? a.number : nb > na;
    if (bFirst) std::swap(c[0], c[1]);
    bool changed = false;
    for (const Candidate& k : c) {
        const double needed = k.Needed(a, b, gap);
        if (needed > 1e8) continue;  // this side cannot move
        changed |= Condense(*k.t, needed);
        if (needed >= kSmallestScale) break;
    }
    return changed;
}

}  // namespace

bool JoinedOnPurpose(const ComposedText& a, const ComposedText& b) {
    const double aEnd = a.x + a.width, bEnd = b.x + b.width;
    const double eps = kEpsilon * std::max({1.0, std::abs(aEnd), std::abs(bEnd)});
    if (std::abs(b.x - aEnd) < eps || std::abs(a.x - bEnd) < eps) return true;
    if (std::abs(aEnd - bEnd) >= eps || a.text.empty() || b.text.empty()) return false;
    return a.text.ends_with(b.text) || b.text.ends_with(a.text);
}

void ComposeRow(std::vector<ComposedText>& row, double pageWidth, double gap) {
    for (ComposedText& t : row) {
        // The anchor lies on the text and on the sheet, so that condensing about it keeps both.
        t.anchor = std::clamp(t.anchor, t.x, t.x + t.width);
        t.anchor = std::clamp(t.anchor, 0.0, pageWidth);
        t.scale = 1;
    }
    std::vector<size_t> order(row.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return row[i].x < row[j].x; });

    for (int pass = 0; pass < 32; ++pass) {
        bool changed = false;
        for (ComposedText& t : row) {
            if (t.Left() < -kEpsilon) changed |= Condense(t, ScaleToReach(t, true, 0));
            if (t.Right() > pageWidth + kEpsilon) changed |= Condense(t, ScaleToReach(t, false, pageWidth));
        }
        for (size_t i = 0; i < order.size(); ++i) {
            for (size_t j = i + 1; j < order.size(); ++j) {
                ComposedText* a = &row[order[i]];
                ComposedText* b = &row[order[j]];
                if (a->x == b->x && a->width == b->width) continue;  // the same text printed twice
                if (JoinedOnPurpose(*a, *b)) continue;
                if (b->Left() < a->Left()) std::swap(a, b);
                if (a->Right() + gap <= b->Left() + kEpsilon) continue;
                if (b->Right() + gap <= a->Left() + kEpsilon) continue;
                changed |= MakeRoom(*a, *b, gap);
            }
        }
        if (!changed) break;
    }
}

void PageComposer::BeginDocument() {
    items_.clear();
    target_.BeginDocument();
}

void PageComposer::NewPage() {
    Flush();
    target_.NewPage();
}

void PageComposer::EndDocument() {
    Flush();
    target_.EndDocument();
}

void PageComposer::EndDocumentLater() {
    Flush();
    target_.EndDocumentLater();
}

void PageComposer::AbortDocument() {
    items_.clear();
    target_.AbortDocument();
}

void PageComposer::SetFont(const PrintFont& font) {
    font_ = font;
    target_.SetFont(font);
}

void PageComposer::DrawText(double x, double y, const std::string& text) {
    PlaceText(x, y, text, TextPlacement{x, target_.TextWidth(text), false});
}

void PageComposer::DrawScaledText(double x, double y, const std::string& text, double xScale, double yScale) {
    Item& it = HoldText(x, y, text);
    it.xScale = xScale;
    it.yScale = yScale;
    it.fixed = true;
}

void PageComposer::PlaceText(double x, double y, const std::string& text, const TextPlacement& placement) {
    Item& it = HoldText(x, y, text);
    it.placement = placement;
    it.blank = target_.TextWidth(" ");
}

PageComposer::Item& PageComposer::HoldText(double x, double y, const std::string& text) {
    Item& it = items_.emplace_back();
    it.x = x;
    it.y = y;
    it.text = text;
    it.font = font_;
    return it;
}

void PageComposer::DrawLine(double x1, double y1, double x2, double y2) {
    Item it;
    it.line = true;
    it.x = x1;
    it.y = y1;
    it.x2 = x2;
    it.y2 = y2;
    items_.push_back(std::move(it));
}

void PageComposer::SetTargetFont(const PrintFont& font) {
    if (!(target_.Font() == font)) target_.SetFont(font);
}

void PageComposer::Flush() {
    if (items_.empty()) return;
    const double width = target_.PageWidth();

    std::map<double, std::vector<size_t>> rows;
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].line && !items_[i].fixed) rows[items_[i].y].push_back(i);
    std::vector<ComposedText> row;
    for (const auto& [y, members] : rows) {
        row.clear();
        double gap = 0;
        for (size_t i : members) {
            const Item& it = items_[i];
            row.push_back({it.x, it.placement.width, it.placement.anchor, it.placement.number, 1, it.text});
            gap = std::max(gap, it.blank);
        }
        ComposeRow(row, width, gap);
        for (size_t k = 0; k < members.size(); ++k) {
            Item& it = items_[members[k]];
            const double s = row[k].scale;
            if (s >= 1) continue;
            it.x = row[k].Left();
            it.xScale = s;
            it.yScale = s >= kStretchFloor ? 1 : s / kStretchFloor;
        }
    }

    for (const Item& it : items_) {
        if (it.line) {
            target_.DrawLine(it.x, it.y, it.x2, it.y2);
            continue;
        }
        SetTargetFont(it.font);
        if (it.xScale == 1 && it.yScale == 1)
            target_.DrawText(it.x, it.y, it.text);
        else
            target_.DrawScaledText(it.x, it.y, it.text, it.xScale, it.yScale);
    }
    items_.clear();
    SetTargetFont(font_);
}

}  // namespace tlx
