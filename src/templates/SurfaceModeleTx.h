#pragma once
// What the template editor needs of its word-processor surface: load and
// get the document as RTF (the stored form of kinds 4 and 5) or HTML, empty
// it, give it the default page, and carry plain text to and from the SMS box.
// The reads answer nothing on a failure, so that no error marker can be
// stored in place of a template.

#include <QString>
#include <optional>

class CadreTraitementTexte;
class DocumentTx;

class SurfaceModeleTx {
 public:
  virtual ~SurfaceModeleTx() = default;

  virtual bool TxloadTx(const QString& rtf) = 0;
  virtual bool TxLoadHTML(const QString& html) = 0;
  virtual std::optional<QString> TxGetTx() = 0;
  virtual std::optional<QString> TxGetHtml() = 0;
  virtual void TxClearTX() = 0;
  virtual void TxMisePageDefaut() = 0;
  virtual QString TextePlain() = 0;
  virtual void DefinirTextePlain(const QString& texte) = 0;
  // The document itself, for the routines that work on its fields; nullptr
  // when the surface has none.
  virtual DocumentTx* Document() { return nullptr; }
};

// The window's surface: the word-processor frame (tool bar, menu bar, text,
// delete-field button) and its document operations.
class SurfaceModeleTxCadre : public SurfaceModeleTx {
 public:
  explicit SurfaceModeleTxCadre(CadreTraitementTexte& cadre) : m_cadre(cadre) {}

  bool TxloadTx(const QString& rtf) override;
  bool TxLoadHTML(const QString& html) override;
  std::optional<QString> TxGetTx() override;
  std::optional<QString> TxGetHtml() override;
  void TxClearTX() override;
  void TxMisePageDefaut() override;
  QString TextePlain() override;
  void DefinirTextePlain(const QString& texte) override;
  DocumentTx* Document() override;

 private:
  CadreTraitementTexte& m_cadre;
};
