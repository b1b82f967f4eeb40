#pragma once
// An ADSR amplitude envelope. Attack is linear, decay exponential toward the sustain level (a pluck is a
// short decay to a low sustain), release a smooth curve that reaches exactly zero so no note ends in a click.

namespace soundgen {

struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0.1f;     // seconds: time constant of the fall toward sustain
    float sustain = 0.5f;   // level held while the note is held, 0..1
    float release = 0.05f;  // seconds from the note's end to silence

    // The level at t seconds after the note starts, for a note held for gate seconds.
    float Level(float t, float gate) const;
    // The seconds a note held for gate seconds goes on sounding.
    float Length(float gate) const { return gate + release; }

  private:
    float Held(float t) const;
};

}  // namespace soundgen
