package org.pomerle.test;

/** A host that lacks the contract's methods; one has the right name but the wrong signature. */
public final class BareHost {
    private BareHost() {}

    public static int checkCanSaveImg() {
        return 0;
    }
}
