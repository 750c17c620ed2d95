#pragma once
// The page preview window of a project document as the document drives it: opened and
// closed by command 34157, reloaded when the list or a toolbar changes what it shows.
// The main window's preview dialog implements it.
class PagePreview {
public:
    virtual ~PagePreview() = default;
    virtual void Close() = 0;
    // Empties and reloads the preview; it closes itself when nothing is left to show.
    virtual void Refresh() = 0;
    virtual double zoom() const = 0;
    // The check state of the preview's own command 34159.
    virtual bool isChecked() const = 0;
    // The enable and check state of one of the preview's buttons.
    virtual void enableCommand(int command, bool on) = 0;
    virtual void checkCommand(int command, bool on) = 0;
};

// The preview's buttons: zoom in, zoom out and its own check command.
namespace PreviewCommand {
inline constexpr int Check = 34159;
inline constexpr int ZoomIn = 34161;
inline constexpr int ZoomOut = 34162;
}  // namespace PreviewCommand

inline bool previewZoomInEnabled(double zoom) { return zoom < 5.0; }
inline bool previewZoomOutEnabled(double zoom) { return zoom > 0.2; }
