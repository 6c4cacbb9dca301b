package org.pomerle.host;

import java.awt.Component;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.Random;
import java.util.function.IntSupplier;
import javax.swing.JTextField;
import javax.swing.SwingUtilities;

/** Checks the grown-ups' gate for the bridge's tests: each gives "" when all holds, else the first fault. */
public final class GateCheck {
    private GateCheck() {}

    /** Two two-digit numbers with a two-digit sum, in digits and in words; only that sum passes. */
    public static String checkQuestions() {
        Object[][] words = {{10, "ten"}, {14, "fourteen"}, {19, "nineteen"}, {20, "twenty"}, {23, "twenty-three"},
            {40, "forty"}, {99, "ninety-nine"}};
        for (Object[] pair : words) {
            String have = GrownUpGate.numberWords((Integer) pair[0]);
            if (!have.equals(pair[1])) {
                return pair[0] + " reads \"" + have + "\", not \"" + pair[1] + "\"";
            }
        }
        for (int seed = 0; seed < 2000; ++seed) {
            GrownUpGate.Question q = GrownUpGate.newQuestion(new Random(seed));
            String which = "seed " + seed + " (" + q.text() + "): ";
            if (q.a < 10 || q.b < 10 || q.answer() > 99) {
                return which + "not two two-digit numbers with a two-digit sum";
            }
            if (!q.text().equals(q.a + " + " + q.b + " = ?")
                    || !q.words().equals(GrownUpGate.numberWords(q.a) + " plus " + GrownUpGate.numberWords(q.b))) {
                return which + "written as \"" + q.text() + "\" and \"" + q.words() + "\"";
            }
            int tens = q.answer() / 10;
            int ones = q.answer() % 10;
            GrownUpGate.Typing right = new GrownUpGate.Typing(q);
            if (right.type(tens) != GrownUpGate.Typing.Result.MORE
                    || right.type(ones) != GrownUpGate.Typing.Result.RIGHT) {
                return which + "the right answer typed does not pass after its second digit";
            }
            GrownUpGate.Typing wrong = new GrownUpGate.Typing(q);
            wrong.type(tens);
            if (wrong.type((ones + 1) % 10) != GrownUpGate.Typing.Result.WRONG) {
                return which + "a wrong second digit does not fail";
            }
        }
        java.util.Set<String> asked = new java.util.HashSet<>();
        for (int seed = 0; seed < 20; ++seed) {
            asked.add(GrownUpGate.newQuestion(new Random(seed)).text());
        }
        if (asked.size() < 15) {
            return "20 openings ask only " + asked.size() + " different sums";
        }
        return "";
    }

    /**
     * The card of "23 + 14 = ?": the right digits pass once; a wrong answer fails once, says so
     * gently and takes no more keys, nor "Not now"; "Not now" puts it away.
     */
    public static String checkCard() {
        GrownUpGate.Question question = new GrownUpGate.Question(23, 14);
        String[][] cases = {{"37", "true"}, {"38", "false"}, {"73", "false"}, {"N", "null"}};
        for (String[] c : cases) {
            List<String> heard = new java.util.ArrayList<>();
            GrownUpGate.GateCard card =
                    new GrownUpGate.GateCard("Check", question, passed -> heard.add(String.valueOf(passed)));
            GrownUpGate.layOut(card);
            for (char key : (c[0] + "12N").toCharArray()) {
                for (GrownUpGate.RoundButton button : GrownUpGate.buttons(card)) {
                    if (button.text.charAt(0) == key) {
                        button.press();
                    }
                }
            }
            if (!heard.equals(List.of(c[1]))) {
                return "typing " + c[0] + " then more keys is heard as " + heard + ", not [" + c[1] + "]";
            }
            if (c[1].equals("false") != !card.saying().isEmpty()) {
                return "typing " + c[0] + " says \"" + card.saying() + "\"";
            }
        }
        return "";
    }

    /**
     * A child tapping the real card at random, a new question each time it opens: one try an
     * opening, about one in a hundred on the keys alone and less where "Not now" is among the
     * taps; never the one in three of three big answers.
     */
    public static String checkRandomTaps() {
        final int openings = 20000;
        int passedOnKeys = 0;
        int passedAnywhere = 0;
        int putAway = 0;
        for (int seed = 0; seed < openings; ++seed) {
            Random random = new Random(seed);
            Boolean keys = tapUntilClosed(random, true);
            Boolean anywhere = tapUntilClosed(random, false);
            if (keys == null) {
                return "seed " + seed + ": the gate took 200 taps on its keys and neither passed nor closed";
            }
            passedOnKeys += keys ? 1 : 0;
            passedAnywhere += anywhere != null && anywhere ? 1 : 0;
            putAway += anywhere == null ? 1 : 0;
        }
        double onKeys = passedOnKeys / (double) openings;
        double anywhere = passedAnywhere / (double) openings;
        String rates = String.format(" (on the keys %.4f, anywhere %.4f, put away %d)", onKeys, anywhere, putAway);
        if (onKeys < 0.007 || onKeys > 0.013) {
            return "random taps on the keys pass " + onKeys + " of the openings, not about one in a hundred" + rates;
        }
        if (anywhere > 0.013 || putAway == 0) {
            return "random taps anywhere on the gate pass more than about one in a hundred" + rates;
        }
        return "";
    }

    /**
     * Taps the card of a new question until it says how it ended: true passed, false a wrong
     * answer, null "Not now" (or nothing after 200 taps). `keysOnly` taps a random digit key
     * each time; otherwise a random point anywhere on the card, which may be no button at all.
     */
    private static Boolean tapUntilClosed(Random random, boolean keysOnly) {
        Boolean[] outcome = {null};
        boolean[] ended = {false};
        GrownUpGate.GateCard card = new GrownUpGate.GateCard("Check", GrownUpGate.newQuestion(random), passed -> {
            outcome[0] = passed;
            ended[0] = true;
        });
        GrownUpGate.layOut(card);
        List<GrownUpGate.RoundButton> digits = GrownUpGate.buttons(card);
        digits.removeIf(button -> !Character.isDigit(button.text.charAt(0)));
        IntSupplier x = () -> random.nextInt(card.getWidth());
        IntSupplier y = () -> random.nextInt(card.getHeight());
        for (int tap = 0; tap < 200 && !ended[0]; ++tap) {
            if (keysOnly) {
                digits.get(random.nextInt(digits.size())).press();
                continue;
            }
            Component hit = SwingUtilities.getDeepestComponentAt(card, x.getAsInt(), y.getAsInt());
            if (hit instanceof GrownUpGate.RoundButton) {
                ((GrownUpGate.RoundButton) hit).press();
            }
        }
        return outcome[0];
    }

    /**
     * After the right answer, a page whose launcher exits with an error or does not exist tells
     * the grown-up its address (headless: in the log); the address card shows it selectable.
     */
    public static String checkUnopenableLinks() {
        String url = HostActivity.PARENTS_URL;
        List<List<String>> failing = List.of(List.of("false", url), List.of("/no/such/launcher", url));
        for (List<String> launcher : failing) {
            if (HostActivity.launch(launcher)) {
                return launcher.get(0) + " counts as opened";
            }
            String said = capturedLog(() -> HostActivity.openPage("The parents' page", url, launcher));
            if (!said.contains("find it at " + url)) {
                return "with " + launcher.get(0) + " the grown-up is not told the address: " + said;
            }
        }
        if (!HostActivity.launch(List.of("true", url))) {
            return "a launcher that succeeds counts as failed";
        }
        Component card = GrownUpGate.buildAddress("The parents' page", url, () -> {});
        GrownUpGate.layOut(card);
        JTextField field = findField(card);
        if (field == null || !url.equals(field.getText()) || field.isEditable()
                || !url.equals(field.getSelectedText())) {
            return "the address card does not show " + url + " to select and copy";
        }
        return "";
    }

    private static JTextField findField(Component component) {
        if (component instanceof JTextField) {
            return (JTextField) component;
        }
        if (component instanceof java.awt.Container) {
            for (Component child : ((java.awt.Container) component).getComponents()) {
                JTextField found = findField(child);
                if (found != null) {
                    return found;
                }
            }
        }
        return null;
    }

    private static String capturedLog(Runnable action) {
        PrintStream saved = System.err;
        ByteArrayOutputStream text = new ByteArrayOutputStream();
        System.setErr(new PrintStream(text, true, StandardCharsets.UTF_8));
        try {
            action.run();
        } finally {
            System.setErr(saved);
        }
        return text.toString(StandardCharsets.UTF_8);
    }
}
