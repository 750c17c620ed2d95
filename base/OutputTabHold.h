#pragma once
// While one lives, the lines written to one tab of the output window wait in it; release()
// writes them and lets later lines through. Lines still waiting when it ends are dropped:
// a command shows the lines of work it may still take back only once that work stands.
// Tab 2, which is mirrored to output.txt, cannot be held, nor a tab while another is.
//
//     OutputTabHold hold(1);
//     ...                        // outtext_clip() lines wait
//     if (stands) hold.release();
class OutputTabHold {
public:
    explicit OutputTabHold(int tab);
    ~OutputTabHold();
    OutputTabHold(const OutputTabHold&) = delete;
    OutputTabHold& operator=(const OutputTabHold&) = delete;

    void release();

private:
    bool m_holding = false;
};
