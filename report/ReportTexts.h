#pragma once
// Numbered texts of the project report.
namespace ReportText {
inline constexpr unsigned Header = 8724;          // "Project " before the project name
inline constexpr unsigned Footer = 8725;
inline constexpr unsigned Title = 8726;           // format, product name
inline constexpr unsigned Done = 8727;
inline constexpr unsigned Cancelled = 8728;
inline constexpr unsigned FileFailed = 8729;      // format, report file
inline constexpr unsigned Failed = 8730;
inline constexpr unsigned LanguagesRow = 8733;
inline constexpr unsigned PageNumber = 8734;      // format, page
inline constexpr unsigned ProjectInformation = 8748;
inline constexpr unsigned Stations = 8749;
inline constexpr unsigned TitleProject = 8750;
inline constexpr unsigned TitleLanguage = 8751;
inline constexpr unsigned TitleFont = 8752;       // format, font number
inline constexpr unsigned TableSuffix = 8757;
inline constexpr unsigned PrintJob = 8858;        // format, product name, project
inline constexpr unsigned LanguageSlot = 10013;
inline constexpr unsigned ProjectFields = 51209;  // comma list
inline constexpr unsigned ValueKinds = 51400;     // 51400 + 0 .. 12
inline constexpr unsigned None = 51532;
inline constexpr unsigned Contents = 82557;
inline constexpr unsigned SheetCaption = 82558;
inline constexpr unsigned PageWord = 51842;
inline constexpr unsigned StationOnly = 51787;
inline constexpr unsigned StationBit = 51788;
inline constexpr unsigned PrintingTo = 61504;     // format, printer port
inline constexpr unsigned PageProgress = 61507;   // format, page
inline constexpr unsigned WritingTo = 61513;      // format, file
inline constexpr unsigned PrintFailed = 61702;
}  // namespace ReportText
