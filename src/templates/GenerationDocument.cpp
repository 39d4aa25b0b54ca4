/*
 * Merges a chosen template with the data of a company, a contact and a financial document, and
 * shows the result. Openers write the generation values first, and the first write resets what the
 * last opening left. RendreModele then loads the template, proposes a file name and branches on
 * the template's kind: HTML is merged as text, RTF inside a work document. Both paths fill m_mytx,
 * and the HTML path also feeds the web view. A template that cannot be loaded stops the rendering
 * with a message, while later load and write failures are logged and the rendering goes on.
 */
#include "templates/GenerationDocument.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Systeme.h"
#include "core/Horloge.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/FusionTexte.h"
#include "core/HoteEditeurHtml.h"
#include "templates/ModelesManager.h"
#include "core/PagesModeles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {
// Errors of the word-processor layer have no number of their own.
constexpr int kErreurDocument = 0;
const QString kErreurChargement = QStringLiteral("Erreur lors du chargement du modele depuis la base de données...");
const QString kPasDeModele = QStringLiteral("Pas de modele sélectionné...");

// A number of zero or below, a closed database and an unknown company all give an empty name,
// which clears the label instead of leaving the former company on it.
QString NomSociete(qint32 numSoc) {
  if (numSoc <= 0) return QString();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return QString();
  const ValeurLue lu = base->Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {numSoc});
  return lu.Trouvee() ? lu.valeur.toString() : QString();
}
}  // namespace

// The chosen name decides the form, but the template's own name is what gets written. With suffix
// "Paris" on 5 March 2024, a chosen name "CV court" gives "CV Paris 20240305", and a template
// "Devis" gives "Devis Paris".
QString NomFichierPropose(const QString& nomChoisi, const QString& nomModele, const QString& suffixe,
                          const QDate& jour) {
  const QString filtre = Systeme::FiltrerCaracteres(suffixe);
  if (nomChoisi.contains(QStringLiteral("CV"), Qt::CaseSensitive))
    return QStringLiteral("CV ") + filtre + QStringLiteral(" ") + jour.toString(QStringLiteral("yyyyMMdd"));
  return nomModele + QStringLiteral(" ") + filtre;
}

QStringList ListeModelesDocuments() {
  QStringList noms;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return noms;
  Enregistrements lignes = base->OuvrirEnregistrements(
      QStringLiteral("SELECT NomModele, TypeModele FROM Modeles ORDER BY TypeModele, NomModele"));
  if (!lignes.EstOuvert()) return noms;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    const qint64 type = lignes.Entier(QStringLiteral("TypeModele"));
    // Rows are filtered while being read, so the names keep the query's order, by kind and then by
    // name.
    if (type == TypesModele::DocumentHtml || type == TypesModele::DocumentHtml2 || type == TypesModele::DocumentTx ||
        type == TypesModele::DocumentTx2)
      noms << lignes.Texte(QStringLiteral("NomModele"));
  }
  lignes.Fermer();
  return noms;
}

// Works on a copy: m_contenuFusionne keeps its tokens, and each output that needs divisions
// converts them itself.
QString AvecSautsDePage(const QString& html) {
  QString texte = html;
  return texte.replace(TexteGeneration::SautDePage, TexteGeneration::DivisionSautDePage);
}

// The two work documents live as long as this object and are emptied before each use. The view,
// the document and the web view are only referenced, so they must outlive it.
GenerationDocument::GenerationDocument(VueGenerationDocument& vue, DocumentTx& document, HoteEditeurHtml& vueHtml)
    : m_vue(vue),
      m_mytx(document),
      m_vueHtml(vueHtml),
      m_envoiTxFTemp(std::make_unique<DocumentTx>()),
      m_envoiTxTemp(std::make_unique<DocumentTx>()) {}

// Defined here because the header only forward-declares DocumentTx, and unique_ptr needs the
// complete type to delete it.
GenerationDocument::~GenerationDocument() = default;

// Goes through the text form, so the number 12 and the string " 12 " both give 12. Empty,
// non-numeric or out-of-range values give 0.
qint32 GenerationDocument::Entier(const QVariant& valeur) {
  bool ok = false;
  const qint32 n = valeur.toString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

// Each setter calls this before storing its value, otherwise the reset would wipe it. After
// DefinirNumSoc(7), DefinirNumContact(3) finds the opening already started and resets nothing. The
// company and the template name are not reset here and keep their last values.
void GenerationDocument::DebutOuverture() {
  if (m_ouverture) return;
  m_ouverture = true;
  // A zero timer fires at the next pass of the event loop, after the opener's run of setter calls.
  // With this object as context, the call is dropped if the object is destroyed first.
  QTimer::singleShot(0, this, [this] { m_ouverture = false; });
  m_numFinance = 0;
  m_suffixe.clear();
  m_numContact = 0;
  m_nomContact = QString();
  m_vue.AfficherContact(QString());
  // The document of the previous opening belongs to other data.
  m_mytx.ResetContents();
  m_typeDocGenere = -1;
  m_vue.AfficherVueHtml(false);
  m_vue.AfficherNomModele(TexteGeneration::LibelleModele);
  m_vue.DefinirNomFichier(QString());
}

void GenerationDocument::DefinirNomModeleChoisi(const QVariant& nom) {
  DebutOuverture();
  m_nomModeleChoisi = nom;
}

void GenerationDocument::DefinirNumSoc(const QVariant& numSoc) {
  DebutOuverture();
  m_numSoc = numSoc;
  m_vue.AfficherSociete(NomSociete(Entier(numSoc)));
}

void GenerationDocument::DefinirNumContact(const QVariant& numContact) {
  DebutOuverture();
  m_numContact = numContact;
}

void GenerationDocument::DefinirNomContact(const QVariant& nomContact) {
  DebutOuverture();
  m_nomContact = nomContact;
  m_vue.AfficherContact(nomContact.toString());
}

void GenerationDocument::DefinirNumFinance(qint32 numFinance) {
  DebutOuverture();
  m_numFinance = numFinance;
}

void GenerationDocument::DefinirSuffixeNomFichier(const QString& suffixe) {
  DebutOuverture();
  m_suffixe = suffixe;
}

// Does not go through DebutOuverture, so the company, contact, financial document and suffix stay
// for the next rendering.
void GenerationDocument::ChoisirModele(const QString& nom) { m_nomModeleChoisi = nom; }

// Returns false only when the table is unreadable, and m_modele then keeps the former template. A
// null template from a readable table replaces it and still returns true, so RendreModele has to
// test m_modele.
bool GenerationDocument::LoadModele() {
  m_vue.Sablier(true);
  bool illisible = false;
  std::unique_ptr<Modele> modele = ChargerModele(m_nomModeleChoisi.toString(), &illisible);
  m_vue.Sablier(false);
  if (illisible) {
    AfficherMessage(kErreurChargement, 0);
    Logs::LogErreur(QStringLiteral("FromNewModeles.LoadModele"), kErreurDocument,
                    QStringLiteral("La table des modèles ne peut pas être lue."));
    return false;
  }
  m_modele = std::move(modele);
  return true;
}

void GenerationDocument::RendreModele(bool forcerHtml) {
  // A rendering ends the opening that asked for it.
  m_ouverture = false;
  // Without a chosen name, a template already loaded is rendered again as "Brut", so a suffix
  // "Paris" proposes "Brut Paris".
  if (!m_nomModeleChoisi.toString().isEmpty()) {
    if (!LoadModele()) return;
  } else if (m_modele) {
    m_modele->DefinirNomModele(QStringLiteral("Brut"));
  }
  if (!m_modele) {
    AfficherMessage(kPasDeModele, 0);
    return;
  }
  m_vue.AfficherNomModele(m_modele->NomModele());
  m_vue.DefinirNomFichier(
      NomFichierPropose(m_nomModeleChoisi.toString(), m_modele->NomModele(), m_suffixe, Horloge::Aujourdhui()));
  switch (m_modele->TypeModele()) {
    case TypesModele::DocumentHtml:
    case TypesModele::DocumentHtml2:
      RendreHtml(forcerHtml);
      break;
    case TypesModele::DocumentTx:
    case TypesModele::DocumentTx2:
      RendreTraitementTexte();
      break;
    // Other kinds get their name and file name shown, but the document and m_typeDocGenere are
    // left as they were.
    default:
      break;
  }
}

// A form is shown through the DHTML page and any other template in the editor page. A form or
// forcerHtml gives type 0 without the PDF commands, and the rest gives type 1 with them.
void GenerationDocument::RendreHtml(bool forcerHtml) {
  m_contenuFusionne.clear();
  const bool formulaire = EditeurHtml::ContientFormulaire(m_modele->Contenu());
  const bool html = formulaire || forcerHtml;
  m_typeDocGenere = html ? 0 : 1;
  QString contenu = m_modele->Contenu();
  // Done before the merge, so that only the template's text is changed and not the merged data.
  contenu.replace(QStringLiteral("=unicode"), QStringLiteral("=windows-1252"), Qt::CaseSensitive);
  m_contenuFusionne = RemplacerChamps(contenu, Entier(m_numSoc), Entier(m_numContact), m_numFinance, ModeTexte::Html);
  m_mytx.ResetContents();
  TxLoadHTML(m_contenuFusionne);
  if (html) {
    m_vue.AfficherVueHtml(true);
    m_vue.AfficherCommandesPdf(false);
    m_vue.DefinirFormatPj(TexteGeneration::FormatHtml);
  } else {
    m_vue.AfficherCommandesPdf(true);
    m_vue.DefinirFormatPj(TexteGeneration::FormatPdf);
  }
  if (!formulaire) {
    m_vue.NaviguerVueHtml(PagesModeles::Chemin(QStringLiteral("editor.html")));
    // The editor page must be ready before it can take the text. If the wait runs out, the text is
    // sent all the same.
    AttendreVueHtml();
    EditeurHtml::CkSetHtml(m_vueHtml, m_contenuFusionne, QStringLiteral("FromModele"));
    return;
  }
  m_cheminDHTML = PagesModeles::CheminPageMessage(QStringLiteral("DHTML.html"));
  const QString page = PagesModeles::Chemin(QStringLiteral("DHTML.html"));
  // Nothing is copied when the source path is empty or when both paths are the same file.
  if (!page.isEmpty() && page != m_cheminDHTML) {
    QFile source(page);
    if (!source.open(QIODevice::ReadOnly) || !Fichiers::RemplacerFichier(m_cheminDHTML, source.readAll()))
      Logs::LogErreur(QStringLiteral("FormNewModeles.RendreModele"), kErreurDocument,
                      QStringLiteral("Copie impossible de %1").arg(page));
  }
  // The page shown by the web view reads its encoding from the byte order
  // mark: the merged text is Unicode whatever its declaration says.
  if (!PagesModeles::EcrirePageEmail(AvecSautsDePage(m_contenuFusionne)))
    Logs::LogErreur(QStringLiteral("FormNewModeles.RendreModele"), kErreurDocument,
                    QStringLiteral("Écriture impossible de %1").arg(PagesModeles::CheminPageMessage(QStringLiteral("email.html"))));
  // Comes after both pages are written, so that the view does not open those of an earlier
  // rendering.
  m_vue.NaviguerVueHtml(m_cheminDHTML);
}

// At most 50 rounds, 5 s at the default 100 ms, ending without a signal on timeout. The local
// event loop lets the page go on loading, but other events are also handled in the middle of the
// rendering.
void GenerationDocument::AttendreVueHtml() {
  for (int tour = 0; tour < 50 && !m_vueHtml.Pret(); ++tour) {
    QEventLoop boucle;
    QTimer::singleShot(AttenteParTourMs, &boucle, &QEventLoop::quit);
    boucle.exec();
  }
}

// The merge takes place in m_envoiTxFTemp, and its result passes as RTF into m_mytx. If it cannot
// be saved, m_mytx stays empty from the reset.
void GenerationDocument::RendreTraitementTexte() {
  m_typeDocGenere = 1;
  m_envoiTxFTemp->ResetContents();
  m_envoiTxTemp->ResetContents();
  m_mytx.ResetContents();
  if (!m_envoiTxFTemp->LoadFromMemory(m_modele->Contenu().toUtf8(), Tx::FormatRtf, false))
    Logs::LogErreur(QStringLiteral("FormNewModeles.RendreModele"), kErreurDocument, m_envoiTxFTemp->DerniereErreur());
  ModelBinder::LierModele(*m_envoiTxFTemp, *m_envoiTxTemp, Entier(m_numSoc), Entier(m_numContact), m_numFinance);
  if (const std::optional<QByteArray> rtf = m_envoiTxFTemp->SaveToMemoryBuffer(Tx::FormatRtf, false))
    TxloadTx(QString::fromUtf8(*rtf));
  m_vue.AfficherVueHtml(false);
  m_vue.AfficherCommandesPdf(true);
  m_vue.DefinirFormatPj(TexteGeneration::FormatPdf);
}

bool GenerationDocument::TxloadTx(const QString& rtf) {
  if (m_mytx.LoadFromMemory(rtf.toUtf8(), Tx::FormatRtf, false)) return true;
  Logs::LogErreur(QStringLiteral("FormGenerDoc.TxloadTx"), kErreurDocument, m_mytx.DerniereErreur());
  return false;
}

// Logs its own failure, so RendreHtml ignores the result and still fills the web view. The image
// attribute is set before the load it applies to.
bool GenerationDocument::TxLoadHTML(const QString& html) {
  m_mytx.txLoadImages = true;
  if (m_mytx.LoadFromMemory(html.toUtf8(), Tx::FormatHtml, false)) return true;
  Logs::LogErreur(QStringLiteral("FormGenerDoc.TxLoadHTML"), kErreurDocument, m_mytx.DerniereErreur());
  return false;
}
