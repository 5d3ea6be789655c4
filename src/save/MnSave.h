#pragma once
// The save manager: it owns the live save records for the whole run and brings them into
// memory in its creation step, after the catalogue manager has registered (the ownership
// records are sized from the catalogue). The records' first-run values are its scene data:
//
//   {"type": "MnSave", "player": {"cash": 3000}, "settings": {"control": 2}}
//
// A reset is two-staged: the reset button stores "xResetAll" and ends the app; the next start
// wipes every stored record and preference before anything is loaded, writes the first-run
// records as the new stored state, and then loads them.
#include "core/Singleton.h"
#include "engine/reflect/Reflection.h"
#include "save/RecordFields.h"
#include "save/SvAsset.h"
#include "save/SvMission.h"
#include "save/SvPlayer.h"
#include "save/SvProfile.h"
#include "save/SvSettings.h"

namespace Quarn {

class MnSave : public Singleton<MnSave> {
public:
    static constexpr const char* kResetKey = "xResetAll";

    Save::SvSettings settings;
    Save::SvProfile profile;
    Save::SvPlayer player;
    Save::SvMission mission;
    Save::SvAsset asset;

    void InitAll();
    // The pending reset, then the four records and the ownership records.
    void LoadAll();
    // Wipes all stored data when "xResetAll" is set, then stores the records as they are.
    void ResetAll();
    void SaveAll();

    static void Bind(Engine::TypeBuilder<MnSave>& type);

private:
    // A duplicate neither initialises nor loads: the registered manager's records carry on.
    void Register() override;
};

}  // namespace Quarn
