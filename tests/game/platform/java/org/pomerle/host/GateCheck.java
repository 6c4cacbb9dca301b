package org.pomerle.host;

import java.util.HashSet;
import java.util.List;
import java.util.Random;

/** Checks the grown-ups' questions for the bridge's tests: "" when all hold, else the first fault. */
public final class GateCheck {
    private GateCheck() {}

    public static String check() {
        for (int seed = 0; seed < 500; ++seed) {
            GrownUpGate.Question q = GrownUpGate.newQuestion(new Random(seed));
            String which = "seed " + seed + " (" + q.text() + " " + q.choices + "): ";
            if (q.a < 6 || q.a > 9 || q.b < 6 || q.b > 9) {
                return which + "not a sum of the six to nine times tables";
            }
            List<Integer> choices = q.choices;
            if (choices.size() != 3 || new HashSet<>(choices).size() != 3 || !choices.contains(q.answer())) {
                return which + "not three different answers with the right one among them";
            }
            for (int choice : choices) {
                if (choice <= 0) {
                    return which + "an answer that is not a positive number";
                }
                if (GrownUpGate.passes(q, choice) != (choice == q.answer())) {
                    return which + choice + " opens the gate wrongly";
                }
            }
            if (GrownUpGate.passes(q, null)) {
                return which + "\"Not now\" opens the gate";
            }
        }
        return "";
    }
}
