#pragma once
// Printing a word-processor document: the printer dialog as the generation
// screen drives it (its copies, page range and flags set before it shows,
// read back after) and the printing of a page range on a printer.

#include <QString>
#include <memory>

class DocumentTx;
class QPrinter;
class QWidget;

class DialogueImprimante {
 public:
  virtual ~DialogueImprimante() = default;
  int Copies = 1;
  int FromPage = 1;
  int ToPage = 1;
  int Min = 1;
  int Max = 1;
  // PD_NOSELECTION 0x4, PD_USEDEVMODECOPIESANDCOLLATE 0x40000,
  // PD_HIDEPRINTTOFILE 0x100000.
  qint32 Flags = 0;
  // Whether a cancel is an error (it always ends the printing here).
  bool CancelError = false;

  // Shows the dialog; false when the user cancels it.
  virtual bool ShowPrinter() = 0;
  // The printer the dialog chose.
  virtual QPrinter& Imprimante() = 0;
};

// The system's printer dialog over a printer of its own.
class DialogueImprimanteQt : public DialogueImprimante {
 public:
  explicit DialogueImprimanteQt(QWidget* parent);
  ~DialogueImprimanteQt() override;
  bool ShowPrinter() override;
  QPrinter& Imprimante() override { return *m_imprimante; }

 private:
  QWidget* m_parent;
  std::unique_ptr<QPrinter> m_imprimante;
};

namespace ImpressionTx {

inline constexpr qint32 DrapeauxImpression = 0x140004;

// Pages premiere to derniere (1-based, kept inside the document) of the
// document, copies times, named nomDocument in the print queue. False when
// the printer cannot be painted on.
bool PrintDoc(const DocumentTx& document, QPrinter& imprimante, const QString& nomDocument, int premiere,
              int derniere, int copies);

}  // namespace ImpressionTx
