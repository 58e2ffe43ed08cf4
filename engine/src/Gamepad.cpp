/*
 * Turns raw pad events into a consistent stream for one listener. feed() drops events that change
 * nothing or carry a pad number out of range, updates the pad's state and only then calls the
 * listener, which therefore sees the new state when it asks isDown(). The query methods read that
 * same state.
 */
#include "engine/Gamepad.h"

namespace eng {

void PadDispatcher::feed(const PadEvent& event) {
    if (event.pad < 0 || event.pad >= kMaxPads) {
        return;
    }
    Pad& pad = pads_[size_t(event.pad)];
    const size_t button = size_t(event.button);
    switch (event.kind) {
    case PadEvent::Kind::Connected:
        if (pad.connected) {
            return;
        }
        // A new connection starts with no button held.
        pad = Pad{};
        pad.connected = true;
        break;
    case PadEvent::Kind::Disconnected:
        if (!pad.connected) {
            return;
        }
        // What was held ends with the pad, before the pad itself.
        for (size_t b = 0; b < pad.down.size(); ++b) {
            if (pad.down[b]) {
                // Cleared before the call, while the pad still counts as connected.
                pad.down[b] = false;
                if (listener_) {
                    listener_->onPadEvent({PadEvent::Kind::Released, event.pad, PadButton(b)});
                }
            }
        }
        pad.connected = false;
        break;
    case PadEvent::Kind::Pressed:
        // Repeated presses end here. A negative button became a huge size_t above, so the one
        // range check catches it too.
        if (!pad.connected || button >= pad.down.size() || pad.down[button]) {
            return;
        }
        pad.down[button] = true;
        break;
    case PadEvent::Kind::Released:
        if (!pad.connected || button >= pad.down.size() || !pad.down[button]) {
            return;
        }
        pad.down[button] = false;
        break;
    }
    if (listener_) {
        listener_->onPadEvent(event);
    }
}

void PadDispatcher::releaseAll() {
    for (int p = 0; p < kMaxPads; ++p) {
        for (int b = 0; b < kPadButtonCount; ++b) {
            if (pads_[size_t(p)].down[size_t(b)]) {
                // Through feed(), so the listener hears each release; the pads stay connected.
                feed({PadEvent::Kind::Released, p, PadButton(b)});
            }
        }
    }
}

void PadDispatcher::reset() {
    // Unlike releaseAll(), this tells the listener nothing.
    pads_ = {};
}

bool PadDispatcher::isConnected(int pad) const {
    return pad >= 0 && pad < kMaxPads && pads_[size_t(pad)].connected;
}

bool PadDispatcher::isDown(int pad, PadButton button) const {
    return isConnected(pad) && pads_[size_t(pad)].down[size_t(button)];
}

std::vector<int> PadDispatcher::connectedPads() const {
    std::vector<int> out;
    for (int p = 0; p < kMaxPads; ++p) {
        if (pads_[size_t(p)].connected) {
            out.push_back(p);
        }
    }
    return out;
}

int PadDispatcher::freeNumber() const {
    for (int p = 0; p < kMaxPads; ++p) {
        if (!pads_[size_t(p)].connected) {
            return p;
        }
    }
    // Every number is taken.
    return -1;
}

} // namespace eng
