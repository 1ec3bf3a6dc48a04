#pragma once
// The media-player control as a control of a form: the player's surface placed on the form, the
// player's members reached through ->.
#include "forms/control.h"
#include "platform/media_player.h"

#include <memory>

namespace media_detail {
struct PlayerHolder {
    std::unique_ptr<platform::MediaPlayer> player;
};
} // namespace media_detail

class MediaControl : private media_detail::PlayerHolder, public forms::Control {
public:
    MediaControl(forms::Container &parent, const QString &name);
    platform::MediaPlayer *operator->() const { return player.get(); }
};
