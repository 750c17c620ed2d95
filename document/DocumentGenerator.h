#pragma once
// The project document as the code generator sees it. Besides what it reads of the
// document, it keeps what the document holds for the generator between runs: its own
// copies of the panel model's two memory-area lists (copied anew whenever the document's
// panel model changes), the area trailer, the driver version and the picture block size.
//
//   DocumentGenerator adapter(document);
//   generator.RunCodeGenerator(&adapter);
#include "GeneratorDocument.h"

class CVisuDoc;

class DocumentGenerator final : public GeneratorDocument {
public:
    explicit DocumentGenerator(CVisuDoc& document);

    CVisuDoc& visuDocument() const { return m_document; }

    QString projectFolder() const override;
    QString title() const override;
    CDeviceDll* currentDevice() const override;
    std::vector<sMemoryArea>& applicationAreas() override;
    std::vector<sMemoryArea>& bankAreas() override;
    AreaTrailer& areaTrailer() override { return m_trailer; }
    void setDriverLineCopy(uint8_t code) override { m_driverLineCopy = code; }
    uint8_t driverLineCopy() const { return m_driverLineCopy; }
    void setDriverVersion(uint32_t version) override { m_driverVersion = version & 0xFFFFFF; }
    bool bankMode() const override;
    void setBankMode() override;
    GeneratorProjectInfo projectInfo() const override;
    void setGenerationStamp(uint32_t stamp) override;
    std::array<int16_t, 4>& downloadLanguages() override;
    void setPictureBlockSize(int size) override { m_pictureBlockSize = size; }
    int graficMode() const override;
    int panelCodePage() const override;
    QStringList fontSubstituteFiles() const override;
    dao::Database* projectDatabase() override;
    QList<int32_t> usedFunctionGroups() const override;
    std::vector<OwnerMapEntry> ownerMap(int tableCode) const override;
    QString programFolder() const override;
    int longestListText(int32_t listId, const std::function<int(int language)>& codePageOf) override;
    int generateInvisibleFields() const override;
    void setGenerateInvisibleFields(int value) override;
    int save() override;
    void setGenerating(bool generating) override;
    bool codeInfoEnabled() const override;
    bool showWarnings() const override;
    QList<int> suppressedCheckMessages() const override;
    QString programVersionText() const override;
    int companyIdentifier() const override;

    // The 24-bit version of the panel's driver image (bytes 7 to 9 of the trailer).
    uint32_t driverVersion() const { return m_driverVersion; }
    int pictureBlockSize() const { return m_pictureBlockSize; }

    // Takes the lists of the current panel model again, with nothing used in them.
    void copyAreasFromDevice();
    // True while the lists are as the panel model describes them: no run and no read of
    // MemoryAreas.sys has put a state into them since they were copied.
    bool areasAsDescribed() const { return m_areasAsDescribed; }
    void setAreasAsDescribed(bool described) { m_areasAsDescribed = described; }

private:
    void followDevice();

    CVisuDoc& m_document;
    std::vector<sMemoryArea> m_applications;
    std::vector<sMemoryArea> m_banks;
    // The panel model the lists were copied from.
    const CDeviceDll* m_areasDevice = nullptr;
    QString m_areasLibrary;
    int m_areasModel = -1;
    bool m_areasCopied = false;
    bool m_areasAsDescribed = true;
    AreaTrailer m_trailer{};
    uint8_t m_driverLineCopy = 0;
    uint32_t m_driverVersion = 0;
    int m_pictureBlockSize = 0;
    std::array<int16_t, 4> m_languages{-1, -1, -1, -1};
};
