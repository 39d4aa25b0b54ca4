#pragma once
// What the template editor needs of its word-processor surface: load and
// get the document as RTF (the stored form of kinds 4 and 5) or HTML, empty
// it, give it the default page, and carry plain text to and from the SMS box.
// The reads answer nothing on a failure, so that no error marker can be
// stored in place of a template.

#include <QString>
#include <optional>

class QWidget;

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
};

// The surface of the window until the word-processor layer is wired in: it
// keeps the stored RTF exactly as loaded (so saving a word-processor
// template gives back what was read) and shows a notice in place of the
// document. HTML cannot be converted: TxLoadHTML answers false, which keeps
// the editor switch and the conversion from losing the page.
class SurfaceModeleTxProvisoire : public SurfaceModeleTx {
 public:
  explicit SurfaceModeleTxProvisoire(QWidget* parent);
  QWidget* Widget() const { return m_widget; }

  bool TxloadTx(const QString& rtf) override;
  bool TxLoadHTML(const QString&) override { return false; }
  std::optional<QString> TxGetTx() override { return m_rtf; }
  std::optional<QString> TxGetHtml() override { return std::nullopt; }
  void TxClearTX() override;
  void TxMisePageDefaut() override {}
  QString TextePlain() override { return m_texte; }
  void DefinirTextePlain(const QString& texte) override { m_texte = texte; }

 private:
  QWidget* m_widget;
  QString m_rtf;
  QString m_texte;
};
