/*
 * Starts an interval's track and holds back further starts until it has run its length plus a
 * pause, so Play() can be called every second; also reads and writes the interval as record text.
 */
#include "game/core/MusicEnterval.h"

#include "engine/core/Time.h"
#include "game/core/RecordText.h"

void MusicEnterval::Play() {
    MyMusic* track = clip.get();
    const float now = eng::Time::time();
    if (!track || now < nextStartTime_) {
        return;
    }
    track->play();
    const std::shared_ptr<eng::AudioClip> playing = track->clip();
    // A 60 s clip started at 100 s with a daley of 30 can start again at 190 s. Without a clip the
    // length counts as 0 and only daley separates the attempts.
    nextStartTime_ = now + (playing ? playing->length() : 0.0f) + daley;
}

bool eng::FieldTraits<MusicEnterval>::parse(const FieldInput& in, MusicEnterval& out,
                                            const RefResolver& resolver, std::string& error) {
    // Filled separately and copied at the end, so a failed parse leaves the caller's interval
    // unchanged.
    MusicEnterval value;
    // A reference that comes with the input sets the track first; the named members are read after
    // it.
    if (in.ref && !FieldTraits<Ref<MyMusic>>::parse(in, value.clip, resolver, error)) {
        return false;
    }
    if (!RecordText::read(in, "music interval",
                          {RecordText::member("clip", in, resolver, value.clip),
                           RecordText::member("start", in, resolver, value.start),
                           RecordText::member("end", in, resolver, value.end),
                           RecordText::member("daley", in, resolver, value.daley)},
                          error)) {
        return false;
    }
    out = value;
    return true;
}

// Uses the same four member names that parse reads, so the two have to change together.
std::string eng::FieldTraits<MusicEnterval>::format(const MusicEnterval& value) {
    return RecordText::write("clip", value.clip) + " " + RecordText::write("start", value.start) + " " +
           RecordText::write("end", value.end) + " " + RecordText::write("daley", value.daley);
}
