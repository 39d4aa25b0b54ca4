#pragma once
// The logic of the document generation screen, without its window: the
// generation state that other screens write before they ask for a
// rendering, the rendering of a template for a company or contact into the
// screen's document, and the proposed file name. The window is a
// VueGenerationDocument.
//
// Each opening starts from a clean state: the first write of a generation
// value by another screen starts an opening, which empties the document
// shown and puts the values that opener does not write back to their
// defaults (no financial document, no suffix, no contact), so that a letter
// for one company never takes another company's invoice or contact. An
// opening lasts until its opener gives control back to the event loop or
// asks for a rendering.

#include "templates/Modele.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class DocumentTx;
class HoteEditeurHtml;

class VueGenerationDocument {
 public:
  virtual ~VueGenerationDocument() = default;
  virtual void AfficherNomModele(const QString& nom) = 0;        // lblNomModele
  virtual void DefinirNomFichier(const QString& nom) = 0;        // txtNomFichier
  // ImgSavePdf, ImgSendByMail, lblSendByMail, lblSendDetail.
  virtual void AfficherCommandesPdf(bool visible) = 0;
  virtual void DefinirFormatPj(const QString& texte) = 0;         // Label7
  virtual void AfficherVueHtml(bool visible) = 0;                 // CKEditor
  virtual void NaviguerVueHtml(const QString& fichier) = 0;
  virtual void AfficherSociete(const QString& nom) = 0;           // lbSelsoc
  virtual void AfficherContact(const QString& nom) = 0;           // lblSelcontact
  virtual void Sablier(bool actif) = 0;
};

namespace TexteGeneration {
inline const QString FormatPdf = QStringLiteral("Enregistre le document au format PDF.");
inline const QString FormatHtml = QStringLiteral("Enregistre le document au format HTML.");
inline const QString LibelleModele = QStringLiteral("Modèle");
inline const QString SautDePage = QStringLiteral("#-SautDePage-#");
inline const QString DivisionSautDePage = QStringLiteral("<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>");
}  // namespace TexteGeneration

// The proposed file name: "CV " + suffix + " " + yyyymmdd when the chosen
// name holds "CV" (case-sensitive), else the template's name + " " +
// suffix; the suffix keeps only the characters allowed in file names.
QString NomFichierPropose(const QString& nomChoisi, const QString& nomModele, const QString& suffixe,
                          const QDate& jour);

// Names of the document templates (kinds 1, 2, 4, 5), HTML ones first, each
// kind by name; an unreadable table gives none.
QStringList ListeModelesDocuments();

// The merged HTML with its page-break tokens turned into page-break
// divisions, as the form page and the filed HTML show it.
QString AvecSautsDePage(const QString& html);

class GenerationDocument : public QObject {
  Q_OBJECT

 public:
  GenerationDocument(VueGenerationDocument& vue, DocumentTx& document, HoteEditeurHtml& vueHtml);
  ~GenerationDocument() override;

  // --- Generation state, as openers write it ----------------------------------
  QVariant NomModeleChoisi() const { return m_nomModeleChoisi; }
  QVariant NumSoc() const { return m_numSoc; }
  QVariant NumContact() const { return m_numContact; }
  QVariant NomContact() const { return m_nomContact; }
  qint32 NumFinance() const { return m_numFinance; }
  QString SuffixeNomFichier() const { return m_suffixe; }
  void DefinirNomModeleChoisi(const QVariant& nom);
  void DefinirNumSoc(const QVariant& numSoc);
  void DefinirNumContact(const QVariant& numContact);
  void DefinirNomContact(const QVariant& nomContact);
  void DefinirNumFinance(qint32 numFinance);
  void DefinirSuffixeNomFichier(const QString& suffixe);

  // The screen's own template click: the chosen name, not a new opening.
  void ChoisirModele(const QString& nom);

  // --- What a rendering leaves ------------------------------------------------
  // 0 an HTML document, 1 a word-processor document, -1 nothing rendered.
  qint16 TypeDocGenere() const { return m_typeDocGenere; }
  const Modele* ModeleCourant() const { return m_modele.get(); }
  QString ContenuFusionne() const { return m_contenuFusionne; }
  QString CheminDHTML() const { return m_cheminDHTML; }

  // ForcerHtml keeps an HTML template an HTML document without form.
  void RendreModele(bool forcerHtml = false);

  // The screen's word-processor loads (no image attribute for RTF).
  bool TxloadTx(const QString& rtf);
  bool TxLoadHTML(const QString& html);

  // Waiting for the HTML page: rounds of 100 ms (tests shorten them).
  int AttenteParTourMs = 100;

 private:
  bool LoadModele();
  void RendreHtml(bool forcerHtml);
  void RendreTraitementTexte();
  void AttendreVueHtml();
  void DebutOuverture();
  static qint32 Entier(const QVariant& valeur);

  VueGenerationDocument& m_vue;
  DocumentTx& m_mytx;
  HoteEditeurHtml& m_vueHtml;
  std::unique_ptr<DocumentTx> m_envoiTxFTemp;
  std::unique_ptr<DocumentTx> m_envoiTxTemp;

  QVariant m_nomModeleChoisi = QString();
  QVariant m_numSoc = 0;
  QVariant m_numContact = 0;
  QVariant m_nomContact = QString();
  qint32 m_numFinance = 0;
  QString m_suffixe;
  qint16 m_typeDocGenere = -1;
  std::unique_ptr<Modele> m_modele;
  QString m_contenuFusionne;
  QString m_cheminDHTML;
  bool m_ouverture = false;
};
