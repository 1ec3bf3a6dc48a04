/*
 * Makes a platform player and places its surface on a form.
 */
#include "media/MediaControl.h"

#include "platform/services.h"

namespace {
media_detail::PlayerHolder makeHolder()
{
    return {platform::newMediaPlayer()};
}
} // namespace

// The holder is the first base: player must exist before Control takes its surface.
MediaControl::MediaControl(forms::Container &parent, const QString &name)
    : media_detail::PlayerHolder(makeHolder()), forms::Control(parent, name, player->surface())
{
}
