package org.pomerle.host;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Cursor;
import java.awt.Dimension;
import java.awt.FlowLayout;
import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.GraphicsDevice;
import java.awt.GraphicsEnvironment;
import java.awt.RenderingHints;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Random;
import java.util.function.Consumer;
import javax.imageio.ImageIO;
import javax.swing.BorderFactory;
import javax.swing.Box;
import javax.swing.BoxLayout;
import javax.swing.JComponent;
import javax.swing.JDialog;
import javax.swing.JPanel;
import javax.swing.JLabel;
import javax.swing.SwingConstants;
import javax.swing.SwingUtilities;

/**
 * The grown-ups' gate in front of everything that leaves the game: a times table question a
 * small child cannot answer yet, with three big answers to pick from. It is a window of its
 * own in Pomerle's colours and rounded letters, and it never holds the game up: {@link #ask}
 * returns at once and the action runs later, on a worker thread, when the right answer is
 * picked. A wrong answer or "Not now" closes it and nothing happens. One gate at a time.
 */
final class GrownUpGate {
    static final Color SKY = new Color(0xB7E3F7);
    static final Color INK = new Color(0x5A4A5F);
    static final Color CARD = new Color(0xFFFDF7);
    static final Color[] ANSWER_COLOURS = {new Color(0x8FD6A5), new Color(0xFCE29A), new Color(0xF7B8CF)};
    static final Color NOT_NOW = new Color(0xD9D2E6);

    private static final Random QUESTIONS = new Random();
    private static JDialog showing;

    private GrownUpGate() {}

    /** A times table question and three different answers, the right one among them. */
    static final class Question {
        final int a;
        final int b;
        final List<Integer> choices;

        Question(int a, int b, List<Integer> choices) {
            this.a = a;
            this.b = b;
            this.choices = choices;
        }

        int answer() {
            return a * b;
        }

        String text() {
            return "How much is " + a + " \u00d7 " + b + "?";
        }
    }

    /** Six to nine times six to nine; the wrong answers are one row off, so guessing by size fails. */
    static Question newQuestion(Random random) {
        int a = 6 + random.nextInt(4);
        int b = 6 + random.nextInt(4);
        List<Integer> choices = new ArrayList<>(List.of(a * b, a * b + a, a * b - b));
        Collections.shuffle(choices, random);
        return new Question(a, b, choices);
    }

    /** Only the right answer opens the gate; "Not now" (null) and a wrong one do not. */
    static boolean passes(Question question, Integer picked) {
        return picked != null && picked == question.answer();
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
        JDialog dialog = new JDialog((java.awt.Frame) null, "Pomerle \u2013 for grown-ups", false);
        dialog.setUndecorated(true);
        dialog.setAlwaysOnTop(true);
        // It takes clicks, never the keyboard focus: the game's window keeps it, so the game does
        // not go to the background (and its music does not stop) while a grown-up reads.
        dialog.setFocusableWindowState(false);
        dialog.setAutoRequestFocus(false);
        if (GraphicsEnvironment.getLocalGraphicsEnvironment().getDefaultScreenDevice()
                .isWindowTranslucencySupported(GraphicsDevice.WindowTranslucency.PERPIXEL_TRANSLUCENT)) {
            dialog.setBackground(new Color(0, 0, 0, 0));  // the rounded corners show the desktop
        }
        dialog.setContentPane(build(what, question, picked -> {
            dialog.dispose();
            showing = null;
            if (passes(question, picked)) {
                Thread worker = new Thread(onPassed, "pomerle-grown-ups");
                worker.setDaemon(true);
                worker.start();
            } else {
                log(what + ": the grown-up question was not answered; nothing was done");
            }
        }));
        dialog.pack();
        dialog.setLocationRelativeTo(null);
        showing = dialog;
        dialog.setVisible(true);
        log(what + ": asking a grown-up");
    }

    /** Closes an open gate (nothing is done for it), waiting until it is gone. */
    static void close() {
        if (GraphicsEnvironment.isHeadless()) {
            return;
        }
        try {
            SwingUtilities.invokeAndWait(() -> {
                if (showing != null) {
                    showing.dispose();
                    showing = null;
                    log("the grown-up question was closed with the game");
                }
            });
        } catch (InterruptedException | java.lang.reflect.InvocationTargetException e) {
            log("the grown-up question could not be closed: " + e.getMessage());
        }
    }

    /** The gate's card; `answered` hears the picked number, or null for "Not now". */
    static JComponent build(String what, Question question, Consumer<Integer> answered) {
        JPanel card = new RoundPanel(CARD, 36);
        card.setLayout(new BoxLayout(card, BoxLayout.Y_AXIS));
        card.setBorder(BorderFactory.createEmptyBorder(28, 36, 28, 36));
        card.add(centred(label("For grown-ups", 22f)));
        card.add(Box.createVerticalStrut(4));
        card.add(centred(label(what, 18f)));
        card.add(Box.createVerticalStrut(20));
        card.add(centred(label(question.text(), 34f)));
        card.add(Box.createVerticalStrut(22));
        JPanel answers = new JPanel(new FlowLayout(FlowLayout.CENTER, 18, 0));
        answers.setOpaque(false);
        for (int i = 0; i < question.choices.size(); ++i) {
            int choice = question.choices.get(i);
            answers.add(new RoundButton(Integer.toString(choice), ANSWER_COLOURS[i % ANSWER_COLOURS.length],
                    new Dimension(128, 96), 40f, () -> answered.accept(choice)));
        }
        card.add(answers);
        card.add(Box.createVerticalStrut(22));
        JPanel bottom = new JPanel(new FlowLayout(FlowLayout.CENTER, 0, 0));
        bottom.setOpaque(false);
        bottom.add(new RoundButton("Not now", NOT_NOW, new Dimension(180, 56), 22f, () -> answered.accept(null)));
        card.add(bottom);

        JPanel sky = new RoundPanel(SKY, 48);
        sky.setBorder(BorderFactory.createEmptyBorder(22, 22, 22, 22));
        sky.add(card);
        return sky;
    }

    /** Draws the gate as a picture: `java -cp pomerle-host.jar org.pomerle.host.GrownUpGate out.png`. */
    public static void main(String[] args) throws IOException {
        JComponent gate = build("Sharing Pomerle", newQuestion(new Random(7)), picked -> {});
        gate.setSize(gate.getPreferredSize());
        layOut(gate);
        BufferedImage picture = new BufferedImage(gate.getWidth(), gate.getHeight(), BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = picture.createGraphics();
        gate.printAll(g);
        g.dispose();
        ImageIO.write(picture, "png", new File(args.length > 0 ? args[0] : "grown-up-gate.png"));
    }

    private static void layOut(java.awt.Component component) {
        component.doLayout();
        if (component instanceof java.awt.Container) {
            for (java.awt.Component child : ((java.awt.Container) component).getComponents()) {
                layOut(child);
            }
        }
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
    private static final class RoundPanel extends JPanel {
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
    private static final class RoundButton extends JComponent {
        private static final long serialVersionUID = 1L;
        private final String text;
        private final Color fill;
        private final float textSize;
        private boolean pressed;

        RoundButton(String text, Color fill, Dimension size, float textSize, Runnable action) {
            this.text = text;
            this.fill = fill;
            this.textSize = textSize;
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
                        action.run();
                    }
                }
            });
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
