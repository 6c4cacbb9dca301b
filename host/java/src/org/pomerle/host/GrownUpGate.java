package org.pomerle.host;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Component;
import java.awt.Container;
import java.awt.Cursor;
import java.awt.Dimension;
import java.awt.FlowLayout;
import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.GraphicsDevice;
import java.awt.GraphicsEnvironment;
import java.awt.GridLayout;
import java.awt.RenderingHints;
import java.awt.Toolkit;
import java.awt.datatransfer.StringSelection;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.function.Consumer;
import javax.imageio.ImageIO;
import javax.swing.BorderFactory;
import javax.swing.Box;
import javax.swing.BoxLayout;
import javax.swing.JComponent;
import javax.swing.JDialog;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JTextField;
import javax.swing.SwingConstants;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/**
 * The grown-ups' gate in front of everything that leaves the game: a sum of two two-digit numbers,
 * written in digits and in words, whose two-digit result is typed on a number pad with big keys.
 * The answer is checked when its second digit is typed; a wrong one says so gently and closes the
 * gate, and every opening asks a new sum. A child tapping at random gets one try an opening, about
 * one in a hundred, and less when the taps also find "Not now". It is a window of its own in
 * Pomerle's colours and rounded letters, and it never holds the game up: {@link #ask} returns at
 * once and the action runs later, on a worker thread, after the right answer. One gate at a time.
 */
final class GrownUpGate {
    static final Color SKY = new Color(0xB7E3F7);
    static final Color INK = new Color(0x5A4A5F);
    static final Color CARD = new Color(0xFFFDF7);
    static final Color[] KEY_COLOURS = {new Color(0x8FD6A5), new Color(0xFCE29A), new Color(0xF7B8CF),
        new Color(0xA9D8F5)};
    static final Color SLOT = new Color(0xF3EEE4);
    static final Color NOT_NOW = new Color(0xD9D2E6);
    static final String TITLE = "For grown-ups";

    /** How long the gentle word after a wrong answer stays before the gate closes. */
    private static final int WRONG_PAUSE_MS = 1800;
    private static final Random QUESTIONS = new Random();
    private static JDialog showing;

    private GrownUpGate() {}

    /** A sum of two two-digit numbers whose result has two digits too. */
    static final class Question {
        final int a;
        final int b;

        Question(int a, int b) {
            this.a = a;
            this.b = b;
        }

        int answer() {
            return a + b;
        }

        String text() {
            return a + " + " + b + " = ?";
        }

        String words() {
            return numberWords(a) + " plus " + numberWords(b);
        }
    }

    /** Any two-digit first number that leaves room for a second, then any second that fits. */
    static Question newQuestion(Random random) {
        int a = 10 + random.nextInt(80);
        int b = 10 + random.nextInt(90 - a);
        return new Question(a, b);
    }

    private static final String[] ONES = {"", "one", "two", "three", "four", "five", "six", "seven", "eight",
        "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
        "nineteen"};
    private static final String[] TENS = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy",
        "eighty", "ninety"};

    /** 10 to 99 in English words: "fourteen", "forty", "twenty-three". */
    static String numberWords(int n) {
        if (n < 20) {
            return ONES[n];
        }
        return TENS[n / 10] + (n % 10 == 0 ? "" : "-" + ONES[n % 10]);
    }

    /** What the pad's keys have typed so far, and what the second digit decides. */
    static final class Typing {
        enum Result { MORE, RIGHT, WRONG }

        private final Question question;
        private final StringBuilder digits = new StringBuilder();

        Typing(Question question) {
            this.question = question;
        }

        /** The digit typed; MORE after the first, RIGHT or WRONG after the second (and after that). */
        Result type(int digit) {
            if (digits.length() < 2) {
                digits.append(digit);
            }
            if (digits.length() < 2) {
                return Result.MORE;
            }
            return Integer.parseInt(digits.toString()) == question.answer() ? Result.RIGHT : Result.WRONG;
        }

        String typed() {
            return digits.toString();
        }
    }

    /**
     * Shows the gate for `what` and returns at once; `onPassed` runs on a worker thread after the
     * right answer. Where no window can be shown (headless) nothing that leaves the game is allowed.
     */
    static void ask(String what, Runnable onPassed) {
        if (GraphicsEnvironment.isHeadless()) {
            log(what + " needs a grown-up, and no question can be shown here: refused");
            return;
        }
        Question question = newQuestion(QUESTIONS);
        SwingUtilities.invokeLater(() -> show(what, question, onPassed));
    }

    private static void show(String what, Question question, Runnable onPassed) {
        if (showing != null) {
            showing.toFront();
            log(what + ": a grown-up question is already open");
            return;
        }
        JDialog dialog = newDialog();
        dialog.setContentPane(sky(new GateCard(what, question, passed -> {
            if (passed == null) {
                close(dialog);
                log(what + ": the grown-up question was put away; nothing was done");
            } else if (passed) {
                close(dialog);
                Thread worker = new Thread(onPassed, "pomerle-grown-ups");
                worker.setDaemon(true);
                worker.start();
            } else {
                log(what + ": the grown-up question was answered wrongly; nothing was done");
                Timer pause = new Timer(WRONG_PAUSE_MS, e -> close(dialog));
                pause.setRepeats(false);
                pause.start();
            }
        })));
        open(dialog);
        log(what + ": asking a grown-up");
    }

    /**
     * Tells a grown-up where to find what could not be opened here: `address` is shown to be
     * selected or copied. Headless, it is only written to the log.
     */
    static void showAddress(String what, String address) {
        log(what + ": it could not be opened here; find it at " + address);
        if (GraphicsEnvironment.isHeadless()) {
            return;
        }
        SwingUtilities.invokeLater(() -> {
            if (showing != null) {
                close(showing);
            }
            JDialog dialog = newDialog();
            dialog.setContentPane(sky(buildAddress(what, address, () -> close(dialog))));
            open(dialog);
        });
    }

    /**
     * A borderless window in front of the game. It takes clicks but never the keyboard focus, so
     * the game does not go to the background (and its music does not stop) while a grown-up reads,
     * and it keeps drawing what the window uncovers when it closes.
     */
    private static JDialog newDialog() {
        JDialog dialog = new JDialog((java.awt.Frame) null, "Pomerle \u2013 " + TITLE.toLowerCase(), false);
        dialog.setUndecorated(true);
        dialog.setAlwaysOnTop(true);
        dialog.setFocusableWindowState(false);
        dialog.setAutoRequestFocus(false);
        if (GraphicsEnvironment.getLocalGraphicsEnvironment().getDefaultScreenDevice()
                .isWindowTranslucencySupported(GraphicsDevice.WindowTranslucency.PERPIXEL_TRANSLUCENT)) {
            dialog.setBackground(new Color(0, 0, 0, 0));  // the rounded corners show the desktop
        }
        return dialog;
    }

    private static void open(JDialog dialog) {
        dialog.pack();
        dialog.setLocationRelativeTo(null);
        showing = dialog;
        dialog.setVisible(true);
    }

    private static void close(JDialog dialog) {
        dialog.dispose();
        if (showing == dialog) {
            showing = null;
        }
    }

    /** Closes an open gate or address card (nothing is done for it), waiting until it is gone. */
    static void close() {
        if (GraphicsEnvironment.isHeadless()) {
            return;
        }
        try {
            SwingUtilities.invokeAndWait(() -> {
                if (showing != null) {
                    close(showing);
                    log("the grown-up window was closed with the game");
                }
            });
        } catch (InterruptedException | java.lang.reflect.InvocationTargetException e) {
            log("the grown-up window could not be closed: " + e.getMessage());
        }
    }

    /**
     * The gate's card. `finished` hears once: true for the right answer, false for a wrong one
     * (after which the card says so and takes no more keys), null for "Not now".
     */
    static final class GateCard extends RoundPanel {
        private static final long serialVersionUID = 1L;
        private final transient Typing typing;
        private final transient Consumer<Boolean> finished;
        private final JLabel[] slots = new JLabel[2];
        private final JLabel message;
        private boolean done;

        GateCard(String what, Question question, Consumer<Boolean> finished) {
            super(CARD, 36);
            this.typing = new Typing(question);
            this.finished = finished;
            setLayout(new BoxLayout(this, BoxLayout.Y_AXIS));
            setBorder(BorderFactory.createEmptyBorder(20, 32, 20, 32));
            add(centred(label(TITLE, 24f)));
            add(Box.createVerticalStrut(2));
            add(centred(label(what, 17f)));
            add(Box.createVerticalStrut(12));
            add(centred(label(question.text(), 38f)));
            add(centred(label(question.words(), 17f)));
            add(Box.createVerticalStrut(10));
            JPanel answer = new JPanel(new FlowLayout(FlowLayout.CENTER, 12, 0));
            answer.setOpaque(false);
            for (int i = 0; i < slots.length; ++i) {
                slots[i] = label(" ", 32f);
                JPanel slot = new RoundPanel(SLOT, 24);
                slot.setPreferredSize(new Dimension(56, 62));
                slot.setLayout(new java.awt.BorderLayout());
                slot.add(slots[i]);
                answer.add(slot);
            }
            add(answer);
            add(Box.createVerticalStrut(12));
            add(pad());
            add(Box.createVerticalStrut(8));
            message = label(" ", 17f);
            add(centred(message));
            add(Box.createVerticalStrut(8));
            JPanel bottom = new JPanel(new FlowLayout(FlowLayout.CENTER, 0, 0));
            bottom.setOpaque(false);
            bottom.add(new RoundButton("Not now", NOT_NOW, new Dimension(180, 56), 22f, this::putAway));
            add(bottom);
        }

        /** 1 2 3 / 4 5 6 / 7 8 9 / 0, each key 96 x 66 pixels: big for a grown-up's finger too. */
        private JComponent pad() {
            JPanel keys = new JPanel(new GridLayout(4, 3, 12, 10));
            keys.setOpaque(false);
            int[] order = {1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 0, -1};
            for (int i = 0; i < order.length; ++i) {
                int digit = order[i];
                if (digit < 0) {
                    keys.add(Box.createGlue());
                    continue;
                }
                keys.add(new RoundButton(Integer.toString(digit), KEY_COLOURS[i % KEY_COLOURS.length],
                        new Dimension(96, 66), 36f, () -> type(digit)));
            }
            JPanel holder = new JPanel(new FlowLayout(FlowLayout.CENTER, 0, 0));
            holder.setOpaque(false);
            holder.add(keys);
            return holder;
        }

        void type(int digit) {
            if (done) {
                return;
            }
            Typing.Result result = typing.type(digit);
            String typed = typing.typed();
            for (int i = 0; i < slots.length; ++i) {
                slots[i].setText(i < typed.length() ? typed.substring(i, i + 1) : " ");
            }
            if (result == Typing.Result.MORE) {
                return;
            }
            done = true;
            if (result == Typing.Result.WRONG) {
                message.setText("Not quite \u2013 let's try another time.");
            }
            finished.accept(result == Typing.Result.RIGHT);
        }

        /** What the card says under the pad: blank, or the gentle word after a wrong answer. */
        String saying() {
            return message.getText().trim();
        }

        private void putAway() {
            if (done) {
                return;
            }
            done = true;
            finished.accept(null);
        }
    }

    /** The card that tells a grown-up where to find what could not be opened. */
    static JComponent buildAddress(String what, String address, Runnable closed) {
        JPanel card = new RoundPanel(CARD, 36);
        card.setLayout(new BoxLayout(card, BoxLayout.Y_AXIS));
        card.setBorder(BorderFactory.createEmptyBorder(24, 36, 24, 36));
        card.add(centred(label(TITLE, 24f)));
        card.add(Box.createVerticalStrut(2));
        card.add(centred(label(what, 17f)));
        card.add(Box.createVerticalStrut(14));
        card.add(centred(label("It could not be opened here.", 20f)));
        card.add(centred(label("You can find it at:", 20f)));
        card.add(Box.createVerticalStrut(12));
        JTextField field = new JTextField(address);
        field.setEditable(false);
        field.setFont(roundFont(20f));
        field.setForeground(INK);
        field.setHorizontalAlignment(SwingConstants.CENTER);
        field.setOpaque(false);
        field.setBorder(BorderFactory.createEmptyBorder(10, 18, 10, 18));
        field.selectAll();
        // Shown selected without the keyboard focus the window never takes; "Copy" copies it.
        field.getCaret().setSelectionVisible(true);
        JPanel slot = new RoundPanel(SLOT, 24);
        slot.setLayout(new java.awt.BorderLayout());
        slot.add(field);
        card.add(centred(slot));
        card.add(Box.createVerticalStrut(16));
        JPanel buttons = new JPanel(new FlowLayout(FlowLayout.CENTER, 18, 0));
        buttons.setOpaque(false);
        buttons.add(new RoundButton("Copy", KEY_COLOURS[0], new Dimension(150, 56), 22f, () -> {
            Toolkit.getDefaultToolkit().getSystemClipboard().setContents(new StringSelection(address), null);
            log(what + ": the address was copied");
        }));
        buttons.add(new RoundButton("Close", NOT_NOW, new Dimension(150, 56), 22f, closed));
        card.add(buttons);
        return card;
    }

    /** The card on the sky-blue rounded frame every grown-ups' window has. */
    private static JComponent sky(JComponent card) {
        JPanel sky = new RoundPanel(SKY, 48);
        sky.setBorder(BorderFactory.createEmptyBorder(22, 22, 22, 22));
        sky.add(card);
        return sky;
    }

    /**
     * Draws the gate and the address card as pictures:
     * `java -cp pomerle-host.jar org.pomerle.host.GrownUpGate gate.png [address.png]`.
     */
    public static void main(String[] args) throws IOException {
        paint(sky(new GateCard("Sharing Pomerle", newQuestion(new Random(7)), passed -> {})),
                new File(args.length > 0 ? args[0] : "grown-up-gate.png"));
        if (args.length > 1) {
            paint(sky(buildAddress("Sharing Pomerle", HostActivity.SHARE_URL, () -> {})), new File(args[1]));
        }
    }

    private static void paint(JComponent component, File file) throws IOException {
        layOut(component);
        BufferedImage picture =
                new BufferedImage(component.getWidth(), component.getHeight(), BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = picture.createGraphics();
        component.printAll(g);
        g.dispose();
        ImageIO.write(picture, "png", file);
    }

    /** Sizes `component` as a window would and lays out everything in it. */
    static void layOut(Component component) {
        component.setSize(component.getPreferredSize());
        layOutChildren(component);
    }

    private static void layOutChildren(Component component) {
        component.doLayout();
        if (component instanceof Container) {
            for (Component child : ((Container) component).getComponents()) {
                layOutChildren(child);
            }
        }
    }

    /** Every key and button in `component`, for the tests' taps. */
    static List<RoundButton> buttons(Component component) {
        List<RoundButton> found = new ArrayList<>();
        if (component instanceof RoundButton) {
            found.add((RoundButton) component);
        } else if (component instanceof Container) {
            for (Component child : ((Container) component).getComponents()) {
                found.addAll(buttons(child));
            }
        }
        return found;
    }

    private static JComponent centred(JComponent component) {
        component.setAlignmentX(0.5f);
        return component;
    }

    private static JLabel label(String text, float size) {
        JLabel label = new JLabel(text, SwingConstants.CENTER);
        label.setFont(roundFont(size));
        label.setForeground(INK);
        return label;
    }

    private static Font baseFont;

    /** The game's own rounded letters (from its Resources, POMERLE_RESOURCES), else a bold sans. */
    static synchronized Font roundFont(float size) {
        if (baseFont == null) {
            baseFont = new Font(Font.SANS_SERIF, Font.BOLD, 12);
            String resources = System.getenv("POMERLE_RESOURCES");
            if (resources != null) {
                try {
                    baseFont = Font.createFont(Font.TRUETYPE_FONT, new File(resources, "Fonts/Comfortaa-Bold.ttf"));
                } catch (IOException | FontFormatException e) {
                    log("the game's font could not be read: " + e.getMessage());
                }
            }
        }
        return baseFont.deriveFont(size);
    }

    private static void smooth(Graphics2D g) {
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
    }

    /** A rounded, outlined panel like the game's cards. */
    static class RoundPanel extends JPanel {
        private static final long serialVersionUID = 1L;
        private final Color fill;
        private final int radius;

        RoundPanel(Color fill, int radius) {
            this.fill = fill;
            this.radius = radius;
            setOpaque(false);
        }

        @Override
        protected void paintComponent(Graphics graphics) {
            Graphics2D g = (Graphics2D) graphics.create();
            smooth(g);
            g.setColor(fill);
            g.fillRoundRect(2, 2, getWidth() - 5, getHeight() - 5, radius, radius);
            g.setColor(INK);
            g.setStroke(new BasicStroke(4f));
            g.drawRoundRect(2, 2, getWidth() - 5, getHeight() - 5, radius, radius);
            g.dispose();
        }
    }

    /** A big rounded button with an outline and a soft shine, as on the home screen. */
    static final class RoundButton extends JComponent {
        private static final long serialVersionUID = 1L;
        final String text;
        private final Color fill;
        private final float textSize;
        private final transient Runnable action;
        private boolean pressed;

        RoundButton(String text, Color fill, Dimension size, float textSize, Runnable action) {
            this.text = text;
            this.fill = fill;
            this.textSize = textSize;
            this.action = action;
            setPreferredSize(size);
            setCursor(Cursor.getPredefinedCursor(Cursor.HAND_CURSOR));
            addMouseListener(new MouseAdapter() {
                @Override
                public void mousePressed(MouseEvent e) {
                    pressed = true;
                    repaint();
                }

                @Override
                public void mouseReleased(MouseEvent e) {
                    pressed = false;
                    repaint();
                    if (contains(e.getPoint())) {
                        press();
                    }
                }
            });
        }

        /** What a click on the button does. */
        void press() {
            action.run();
        }

        @Override
        protected void paintComponent(Graphics graphics) {
            Graphics2D g = (Graphics2D) graphics.create();
            smooth(g);
            int w = getWidth() - 6;
            int h = getHeight() - 6;
            int arc = Math.min(w, h);
            int dy = pressed ? 2 : 0;
            g.setColor(pressed ? fill.darker() : fill);
            g.fillRoundRect(3, 3 + dy, w, h - dy, arc, arc);
            g.setColor(new Color(255, 255, 255, 90));
            g.fillRoundRect(3 + arc / 4, 3 + dy + h / 10, w - arc / 2, h / 4, arc / 2, arc / 2);
            g.setColor(INK);
            g.setStroke(new BasicStroke(4f));
            g.drawRoundRect(3, 3 + dy, w, h - dy, arc, arc);
            g.setFont(roundFont(textSize));
            int textWidth = g.getFontMetrics().stringWidth(text);
            int baseline = 3 + dy + (h - dy + g.getFontMetrics().getAscent() - g.getFontMetrics().getDescent()) / 2;
            g.drawString(text, 3 + (w - textWidth) / 2, baseline);
            g.dispose();
        }
    }

    private static void log(String message) {
        System.err.println("[host] " + message);
        System.err.flush();
    }
}
