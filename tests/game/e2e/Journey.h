#pragma once

// The whole game as a child plays it from a fresh install, by taps only: the home screen, every
// patient in the order they unlock, each patient's three departments in the order their doors
// open, each treatment from its first tool to the completion popup, the drawing screen and a
// photo, back to the floors with the star and the next door's ceremony, and back to the patients
// with the next patient's. The treatments are the departments' demo scripts (demo/e2e-*.script),
// played here without their screenshots and without their test-only way in: the door leads in.
//
// The journey is a list of steps, each a driver script with a name that says where it is, so a
// failure names the patient, the department and the step.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/SaveMapping.h"
#include "Entity/GameTypes.h"

namespace journey {

struct Department {
    const char* name;
    const char* script;  // in demo/
};

inline const Department DEPARTMENTS[EGameKeshiType_Count] = {{"X-ray room", "e2e-xray.script"},
                                                             {"internal medicine", "e2e-neike.script"},
                                                             {"MRI room", "e2e-heci.script"}};

// The patient whose thigh bone has four pieces: the X-ray script's fifth piece is not there.
constexpr int FOUR_PIECE_ROLE = 5;

// A department's demo script for `role`: its line "start 0 DEPARTMENT" becomes `startLine` (the
// door's lines in the journey), its screenshots go, and the four-piece patient skips the fifth
// piece. Empty when the script cannot be read or has no such line.
inline std::string treatmentScript(int keshi, int role, const std::string& startLine) {
    std::ifstream in(std::string(POMERLE_SOURCE_DIR) + "/demo/" + DEPARTMENTS[keshi].script);
    const std::string start = "start 0 " + std::to_string(keshi);
    std::ostringstream out;
    bool started = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line == start) {
            line = startLine;
            started = true;
        } else if (line.rfind("shot ", 0) == 0) {
            continue;  // nothing is drawn here
        } else if (role == FOUR_PIECE_ROLE && line.find("# the fifth piece") != std::string::npos) {
            continue;
        }
        out << line << "\n";
    }
    return started ? out.str() : std::string();
}

struct Step {
    std::string name;    // "patient 3, X-ray room: the drawing screen and the photo"
    std::string script;  // driver commands
    int role;
    int keshi;  // -1 for the steps on the patient screen
};

inline std::string patientName(int role) {
    return "patient " + std::to_string(role);
}

// Launch to the patient screen of a fresh install.
inline std::string launchScript() {
    return "wait until visible Button_start 15\n"
           "expect scene 2\n"
           "tap Button_start\n"
           "wait until visible SelectRoleForm 10\n"
           "expect scene 3\n"
           "wait 0.5\n"
           "expect hidden SelectRoleForm/Image_current/Image_lock\n";
}

// On the patient screen, the patient just earned waits on the right with its lock: its tip comes
// and goes, a hand points at the arrow, and bringing it to the middle opens the lock.
inline std::string unlockPatientScript() {
    return "expect setting RoleUnlockAniIsPlay false\n"
           "expect visible SelectRoleForm/Image_next/Image_lock\n"
           "wait until visible UnlockTipForm 2\n"
           "wait until visible SelectRoleForm/Image_hand 10\n"
           "tap SelectRoleForm/Button_right\n"
           "wait 1.2\n"
           "expect sound unlockkeshi.ogg\n"
           "wait 1.2\n"
           "expect hidden SelectRoleForm/Image_current/Image_lock\n"
           "expect setting RoleUnlockAniIsPlay true\n";
}

// The patient in the middle into the hospital: the floors pan to the X-ray room.
inline std::string choosePatientScript(int role) {
    const std::string r = std::to_string(role);
    return "tap SelectRoleForm/Image_current\n"
           "expect sound select_role.ogg\n"
           "wait until visible SelectKeshiForm 5\n"
           "expect scene 4\n"
           "expect setting CURR_ROLE " +
           r +
           "\n"
           "expect player role " +
           r +
           "\n"
           "wait until hidden SelectKeshiForm/Panel_geceng 5\n"
           "expect hidden Image_keshibg_1/Image_lock\n"
           "expect visible Image_keshibg_2/Image_lock\n";
}

// Back on the floors after department `done`: its star flies onto the board; for the first two
// the next floor's tip comes and goes, and going up opens that floor's lock. The last patient's
// third star earns nobody: it is there at once, without a ceremony.
inline std::string starAndNextDoorScript(int role, int done) {
    const std::string star = "SelectKeshiForm/Image_2" + std::to_string(done + 1);
    if (role + 1 == EGameRoleType_Count && done + 1 == EGameKeshiType_Count) {
        return "expect visible " + star +
               "\nwait 1\nexpect no sound finishstar.ogg\nexpect gone UnlockTipForm\n";
    }
    std::string script = "expect hidden " + star +
                         "\n"
                         "wait 0.5\n"
                         "expect sound finishstar.ogg\n"
                         "wait until visible " +
                         star + " 3\n";
    if (done + 1 == EGameKeshiType_Count)
        return script + "expect gone UnlockTipForm\n";
    const std::string floor = std::to_string(done + 1);
    const std::string next = "Image_keshibg_" + std::to_string(done + 2);
    return script +
           "expect setting KeshiUnlockAniIsPlay false\n"
           "expect visible " +
           next +
           "/Image_lock\n"
           "wait until visible UnlockTipForm 3\n"
           "wait until gone UnlockTipForm 10\n"
           "tap Image_keshibg_" +
           floor +
           "/Button_up\n"
           "expect hidden " +
           next +
           "/Image_zhezhao\n"
           "wait 0.6\n"
           "expect sound unlockkeshi.ogg\n"
           "wait 1.2\n"
           "expect hidden " +
           next +
           "/Image_lock\n"
           "expect setting KeshiUnlockAniIsPlay true\n";
}

// Through the department's open door into its treatment.
inline std::string throughTheDoorScript(int role, int keshi) {
    return "tap Image_keshibg_" + std::to_string(keshi + 1) +
           "/Image_door\n"
           "expect sound opendoor.ogg\n"
           "wait until gone SelectKeshiForm 5\n"
           "expect scene 5\n"
           "expect player role " +
           std::to_string(role) +
           "\n"
           "expect player department " +
           std::to_string(keshi) + "\n";
}

// The completion popup gives way to the drawing screen, which stores the department as
// completed; a stroke, the photo, and the department button back to the floors.
inline std::string drawingScript(int role, int keshi) {
    return "wait until gone CompleteForm 6\n"
           "wait until visible DrawForm/Button_camera 2\n"
           "expect setting " +
           std::string(SaveMapping::getKeshiKey(role, keshi)) +
           " true\n"
           "tap DrawForm/Button_draw\n"
           "drag 20 560 to 620 560 0.4\n"
           "tap DrawForm/Button_return\n"
           "expect sound camera.ogg\n"
           "wait until visible PhotoForm/Button_close 3\n"
           "wait 0.6\n"
           "tap PhotoForm/Button_close\n"
           "wait until gone PhotoForm 2\n"
           "tap DrawForm/Button_keshi\n"
           "wait until visible SelectKeshiForm 5\n"
           "expect scene 4\n";
}

// The end: every patient open with its three stars, round the carousel once.
inline std::string everyPatientOpenScript() {
    std::string script =
        "tap SelectKeshiForm/Button_return\n"
        "wait until visible SelectRoleForm 5\n"
        "wait 0.5\n"
        "expect gone UnlockTipForm\n";
    for (int role = 0; role < EGameRoleType_Count; ++role) {
        script += "expect hidden SelectRoleForm/Image_current/Image_lock\n";
        for (int star = 1; star <= EGameKeshiType_Count; ++star) {
            script += "expect visible SelectRoleForm/Image_current/Image_star" + std::to_string(star) + "\n";
        }
        script += "tap SelectRoleForm/Button_right\nwait 0.8\n";
    }
    return script;
}

// Every step of the play-through, in order.
inline std::vector<Step> steps() {
    std::vector<Step> all;
    all.push_back({"launch", launchScript(), 0, -1});
    for (int role = 0; role < EGameRoleType_Count; ++role) {
        const std::string patient = patientName(role);
        if (role > 0) {
            all.push_back(
                {patient + ": back to the patients",
                 "tap SelectKeshiForm/Button_return\nwait until visible SelectRoleForm 5\nexpect scene 3\n",
                 role, -1});
            all.push_back({patient + ": the unlock ceremony", unlockPatientScript(), role, -1});
        }
        all.push_back({patient + ": chosen", choosePatientScript(role), role, -1});
        for (int keshi = 0; keshi < EGameKeshiType_Count; ++keshi) {
            const std::string where = patient + ", " + DEPARTMENTS[keshi].name;
            // One script, so that what the treatment expects since its start sees the door's taps.
            all.push_back({where + ": the door and the treatment (demo/" + DEPARTMENTS[keshi].script +
                               ", its start line played as the door's lines)",
                           treatmentScript(keshi, role, throughTheDoorScript(role, keshi)), role, keshi});
            all.push_back(
                {where + ": the drawing screen and the photo", drawingScript(role, keshi), role, keshi});
            all.push_back({where + ": the star", starAndNextDoorScript(role, keshi), role, keshi});
        }
    }
    all.push_back({"the end: every patient open with every star", everyPatientOpenScript(),
                   EGameRoleType_Count - 1, -1});
    return all;
}

}  // namespace journey
