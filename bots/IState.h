#pragma once
// IState: one behaviour of a bot, run by the bot's StateMachine on its think tick. The machine asks
// each state in its fixed priority order whether it wants to run (Check); the winner becomes current (Start)
// or stays current (Refresh) and gets Update on every tick; a locked current state keeps the machine from
// choosing again until it unlocks.

namespace Bot {

class IState {
  public:
    virtual ~IState() = default;

    // While true, the machine does not choose again; it only keeps calling Update.
    virtual bool Lock() const = 0;
    // The state has just become the current state.
    virtual void Start() = 0;
    // The state was chosen again while it already was the current state.
    virtual void Refresh() = 0;
    // One think tick while the state is current.
    virtual void Update() = 0;
    // The state wants to run now.
    virtual bool Check() = 0;
    // The state stops being current because no state wants to run.
    virtual void Stop() = 0;
};

}  // namespace Bot
