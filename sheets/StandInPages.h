#pragma once
// What the variable sheets use until the PLC connection, function and scaling pages
// exist: they keep the references an object has, count and release them as the real
// pages would, and offer nothing to edit. A copy starts without a connection, functions
// or scaling of its own (nothing to copy them with yet).
#include "SheetPages.h"

#include <memory>

class CFunctionBuffer;

class StandInPlcConnectionPage final : public PlcConnectionPage {
public:
    void Setup(CVisuDoc* doc, SheetInterface*, int) override { m_doc = doc; }
    int LoadPc(qint32 id) override;
    int ValidatePc() override { return 1; }
    int SavePc() override { return 0; }
    qint32 GetPcId() const override { return m_id; }
    int DeletePc() override;
    int OnReload(qint32 id) override { return LoadPc(id); }
    void SaveAsNew() override { m_id = 0; }
    void CountNewBit(const QString&) override { m_id = 0; }
    QString GetPcText() const override { return m_text; }
    void SetDataType(int) override {}

private:
    CVisuDoc* m_doc = nullptr;
    qint32 m_id = 0;
    QString m_text;
};

class StandInFunctionPage final : public FunctionPage {
public:
    StandInFunctionPage();
    ~StandInFunctionPage() override;
    void SetDocument(CVisuDoc* doc) override { m_doc = doc; }
    void SetEventMask(quint32, quint32) override {}
    int LoadObject(qint32 fktId) override;
    int Reload(qint32 fktId) override;
    int StoreFunctions(qint32 id) override;
    qint32 GetFirstFunctionId() const override { return m_first; }
    int DeleteFunctions(qint32 id) override;

private:
    CVisuDoc* m_doc = nullptr;
    qint32 m_loaded = 0;
    qint32 m_first = 0;
};

class StandInScalingPage final : public ScalingPage {
public:
    void Init(CVisuDoc* doc) override { m_doc = doc; }
    int ReadScaling(qint32 fktId) override;
    int Load(qint32 fktId) override { return ReadScaling(fktId); }
    bool ScalingPresent() const override { return m_present; }
    int Check() override { return 1; }
    int StoreScaling(qint32) override { return 0; }
    int DeleteScaling(qint32 scalingId) override;
    qint32 LoadedRowId() const override { return m_id; }

private:
    CVisuDoc* m_doc = nullptr;
    qint32 m_id = 0;
    bool m_present = false;
};
