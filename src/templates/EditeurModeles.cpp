/*
 * Drives the template editor: m_courant holds the template being edited, m_origine its state as
 * last loaded or saved, and the content lives meanwhile in one of three surfaces (HTML page, word
 * processor, SMS box). A click in the tree runs NoeudClique, ComposerModele and LoadModele, which
 * offers to save the old template before the new one fills its surface. In the other direction
 * UpdateModelFromEditor copies the surface back into m_courant, and this has to happen before
 * comparing or saving. m_typeEditeur tells which surface is read, so it must change only together
 * with the content, while m_indexType remembers the kind option last applied.
 */
#include "templates/EditeurModeles.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/ConversionModeles.h"
#include "core/HoteEditeurHtml.h"
#include "templates/ImagesLocales.h"
#include "templates/ModelesManager.h"
#include "templates/SurfaceModeleTx.h"

namespace {

const QString kMessageContenuIllisible =
    QStringLiteral("Le contenu de l'éditeur n'a pas pu être lu : le modèle enregistré n'a pas été modifié.");

// Kind of an option: 0 e-mail, 1 word-processor document, 2 phoning
// script, 3 HTML document, 4 SMS.
std::optional<qint16> TypeDeLOption(int indexType, const Modele* origine) {
  // A template loaded as one of the second document kinds stays in that family when its option
  // changes: from DocumentHtml2, option 1 gives DocumentTx2 and option 3 gives DocumentHtml2
  // again. With a null origin the plain kinds are used.
  const bool variante = origine && (origine->TypeModele() == TypesModele::DocumentHtml2 ||
                                    origine->TypeModele() == TypesModele::DocumentTx2);
  switch (indexType) {
    case 0: return TypesModele::Email;
    case 1: return variante ? TypesModele::DocumentTx2 : TypesModele::DocumentTx;
    case 2: return TypesModele::Phoning;
    case 3: return variante ? TypesModele::DocumentHtml2 : TypesModele::DocumentHtml;
    case 4: return TypesModele::Sms;
    default: return std::nullopt;
  }
}

}  // namespace

QString NomTypeModele(int typeModele) {
  switch (typeModele) {
    case TypesModele::Email: return QStringLiteral("E-mails");
    case TypesModele::DocumentHtml:
    case TypesModele::DocumentHtml2:
    case TypesModele::DocumentTx:
    case TypesModele::DocumentTx2: return QStringLiteral("Documents");
    case TypesModele::Phoning: return QStringLiteral("Support de phoning");
    case TypesModele::Sms: return QStringLiteral("SMS");
    default:
      AfficherMessage(QStringLiteral("Type de modele inconnu"), 0);
      return QString();
  }
}

// Options 0, 2 and 3 share the HTML page, so moving between them changes the kind without
// converting the content.
int EditeurDeLOption(int indexType) {
  if (indexType == 1) return TypesEditeur::TraitementTexte;
  if (indexType == 4) return TypesEditeur::Sms;
  return TypesEditeur::Html;
}

// Rows are first copied into a local list and grouped afterwards, so the recordset is already
// released when NomTypeModele opens a message box for an unknown kind.
QList<GroupeModeles> LireArbreModeles() {
  struct Ligne {
    qint64 num;
    QString nom;
    int type;
  };
  QList<Ligne> lignes;
  {
    auto base = OuvrirBase();
    if (!base) return {};
    Enregistrements rs = base->OuvrirEnregistrements(
        QStringLiteral("SELECT Num, NomModele, TypeModele FROM Modeles ORDER BY TypeModele, NomModele COLLATE FRANCAIS"));
    if (!rs.EstOuvert()) return {};
    for (; !rs.EstFin(); rs.Suivant())
      lignes.append({rs.Entier(QStringLiteral("Num")), rs.Texte(QStringLiteral("NomModele")),
                     static_cast<int>(rs.Entier(QStringLiteral("TypeModele")))});
  }
  QList<GroupeModeles> groupes;
  for (const Ligne& ligne : lignes) {
    const QString libelle = NomTypeModele(ligne.type);
    // A row of unknown kind is left out of the tree, after the message NomTypeModele has shown for
    // it.
    if (libelle.isEmpty()) continue;
    // Several kinds share one label and another kind may sort between them, so the group is
    // searched by label instead of being taken as the last one.
    auto groupe = std::find_if(groupes.begin(), groupes.end(),
                               [&](const GroupeModeles& g) { return g.libelle == libelle; });
    if (groupe == groupes.end()) {
      groupes.append({libelle, {}});
      // Appending can move the list's storage and invalidate the iterator, so it is taken again
      // from the new end.
      groupe = groupes.end() - 1;
    }
    // A row with Num 12 gets the key "A12", the same key that NoeudClique receives and
    // SelectionnerNoeud is given back.
    groupe->modeles.append({QStringLiteral("A") + QString::number(ligne.num), ligne.nom});
  }
  return groupes;
}

bool ArbreARemonter(const QList<GroupeModeles>& groupes) {
  // Counts group nodes as well as templates: 3 groups with 7 templates make 10 and give false, an
  // eighth template gives true.
  qsizetype noeuds = groupes.size();
  for (const GroupeModeles& groupe : groupes) noeuds += groupe.modeles.size();
  return noeuds > 10;
}

QString CompteurSms(const QString& texte) {
  QString normal = texte;
  // CR LF is folded to one LF first; the count below then adds one for each LF, so a break weighs
  // two whichever way it was typed.
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const qsizetype n = normal.size() + normal.count(u'\n');
  // Division rounded up: 159 letters and one line break count 161, and (161 + 159) / 160 gives 2
  // messages. Exactly 160 gives 1, and an empty text gives 0.
  const qsizetype s = (n + 159) / 160;
  return QString::number(n) + QStringLiteral(" Caractères - ") + QString::number(s) +
         QStringLiteral(" SMS (160 car. = 1 SMS)");
}

EditeurModeles::EditeurModeles(VueEditeurModeles& vue, HoteEditeurHtml& html, SurfaceModeleTx& tx)
    : m_vue(vue), m_html(html), m_tx(tx) {}

void EditeurModeles::ChargerListeModeles() { m_vue.AfficherArbre(LireArbreModeles()); }

void EditeurModeles::NoeudClique(const QString& cle, const QString& texte, bool aDesEnfants) {
  // Group nodes only open and close; a node without children is taken as a template and its text
  // as the template's name.
  if (aDesEnfants) return;
  m_noeudChoisi = cle;
  m_vue.Sablier(true);
  m_nomChoisi = texte;
  ComposerModele();
  m_vue.Sablier(false);
}

void EditeurModeles::ComposerModele() {
  // False means that no name was chosen or that the user stays on the previous template; the
  // surfaces are then left as they are.
  if (!LoadModele()) return;
  // Recorded only once the change of template is accepted, so that LoadModele can select this node
  // again if the next change is refused.
  m_noeudPrecedent = m_noeudChoisi;
  m_vue.AfficherConversion(false);
  if (!m_courant) {
    AfficherMessage(QStringLiteral("Pas de modèle selectionné"), 0);
    return;
  }
  m_vue.DefinirNom(m_courant->NomModele());
  std::optional<int> option;
  // Each case sets m_typeEditeur itself before the option is applied below. SwitchEditor then
  // finds the old and new editors equal and does not convert the content just loaded.
  switch (m_courant->TypeModele()) {
    case TypesModele::Email:
      m_typeEditeur = TypesEditeur::Html;
      m_vue.DefinirSujet(m_courant->Sujet());
      m_vue.AfficherSujet(true);
      MontrerHtml(m_courant->Contenu());
      option = 0;
      break;
    case TypesModele::DocumentHtml:
    case TypesModele::DocumentHtml2:
      m_typeEditeur = TypesEditeur::Html;
      m_vue.AfficherSujet(false);
      MontrerHtml(m_courant->Contenu());
      option = 3;
      m_vue.AfficherConversion(true);
      break;
    case TypesModele::Phoning:
      m_typeEditeur = TypesEditeur::Html;
      // The subject stays hidden for phoning but is still filled in, because Valider reads it from
      // the window when saving.
      m_vue.DefinirSujet(m_courant->Sujet());
      m_vue.AfficherSujet(false);
      MontrerHtml(m_courant->Contenu());
      option = 2;
      break;
    case TypesModele::DocumentTx:
    case TypesModele::DocumentTx2:
      m_typeEditeur = TypesEditeur::TraitementTexte;
      // If the document cannot be loaded, option stays empty: no kind is checked and m_indexType
      // keeps its former value.
      if (m_tx.TxloadTx(m_courant->Contenu())) option = 1;
      break;
    case TypesModele::Sms:
      m_typeEditeur = TypesEditeur::Sms;
      m_vue.DefinirTexteSms(m_courant->Contenu());
      option = 4;
      break;
    default: break;
  }
  if (option) {
    m_vue.CocherOption(*option);
    TypesDeModeles_Click(*option);
  }
  // Needed even after TypesDeModeles_Click, which returns without any layout when the new template
  // has the same option as the previous one.
  DisposerFenetre();
}

bool EditeurModeles::LoadModele() {
  if (m_nomChoisi.isEmpty()) return false;
  m_vue.Sablier(true);
  // Clears the checked option without running the kind switch; ComposerModele checks the right one
  // later, or the refusal below puts the old one back.
  m_vue.CocherOption(-1);
  // The test on m_courant comes first because ProposerSauvegarde answers false without a template,
  // which would block the very first load.
  if (m_courant && !ProposerSauvegarde()) {
    m_vue.DefinirNom(m_courant->NomModele());
    m_vue.SelectionnerNoeud(m_noeudPrecedent);
    m_vue.CocherOption(m_indexType);
    m_vue.Sablier(false);
    return false;
  }
  m_courant = ChargerModele(m_nomChoisi);
  // A separate object filled by copy, so that edits to m_courant show up as differences in
  // ModeleModifie. When the name is not found m_courant is null, and the function still returns
  // true so that ComposerModele can tell the user.
  m_origine = std::make_shared<Modele>();
  if (m_courant)
    CopyModeleObject(*m_courant, *m_origine);
  else
    Logs::LogErreur(QStringLiteral("FormNewModeles.CopyModeleObject"), 91,
                    QStringLiteral("Modèle introuvable : ") + m_nomChoisi);
  m_vue.Sablier(false);
  return true;
}

void EditeurModeles::CopyModeleObject(const Modele& source, Modele& destination) {
  destination.DefinirContenu(source.Contenu());
  destination.DefinirNum(source.Num());
  destination.DefinirSujet(source.Sujet());
  destination.DefinirNomModele(source.NomModele());
  destination.DefinirTypeModele(source.TypeModele());
  destination.DefinirUtilisateur(source.Utilisateur());
}

void EditeurModeles::NewEmptyModel() {
  m_courant = std::make_shared<Modele>();
  // The null origin keeps the second document kinds out: a new template gets the plain kind of the
  // current option, or e-mail when the option maps to none.
  const qint16 type = TypeDeLOption(m_indexType, nullptr).value_or(TypesModele::Email);
  m_courant->DefinirTypeModele(type);
  if (type != TypesModele::DocumentTx && type != TypesModele::Sms) m_courant->DefinirContenu(EditeurHtml::PageVide);
  if (type == TypesModele::DocumentTx) m_tx.TxMisePageDefaut();
  switch (m_typeEditeur) {
    case TypesEditeur::Html: MontrerHtml(m_courant->Contenu()); break;
    case TypesEditeur::TraitementTexte: m_tx.TxClearTX(); break;
    case TypesEditeur::Sms: m_vue.DefinirTexteSms(m_courant->Contenu()); break;
    default: break;
  }
  m_origine = m_courant;
}

void EditeurModeles::Nouveau_Click() {
  // Goes on only when ProposerSauvegarde lets the current template go; a cancelled question or a
  // failed save leaves everything in place.
  if (!ProposerSauvegarde()) return;
  NewEmptyModel();
  m_vue.DefinirSujet(m_courant->Sujet());
  m_vue.DefinirNom(m_courant->NomModele());
  switch (m_typeEditeur) {
    case TypesEditeur::Html: MontrerHtml(m_courant->Contenu()); break;
    case TypesEditeur::TraitementTexte:
      m_tx.TxClearTX();
      m_tx.TxMisePageDefaut();
      break;
    case TypesEditeur::Sms: m_vue.DefinirTexteSms(QString()); break;
    default: break;
  }
}

void EditeurModeles::MontrerHtml(const QString& html) {
  // Until the editing page has loaded and taken the document, the document
  // waits (PageChargee hands it over): what the page shows meanwhile is not
  // the template and is never read back as it.
  m_htmlEnAttente = html;
  // The waiting copy is dropped only once the page has accepted it. After a failed call LireHtml
  // keeps answering this document, and PageChargee can try again.
  if (m_html.Pret() && EditeurHtml::CkSetHtml(m_html, html)) m_htmlEnAttente.reset();
}

bool EditeurModeles::PageChargee() {
  if (!m_htmlEnAttente) {
    if (!m_courant || m_typeEditeur != TypesEditeur::Html) return true;
    // Put in the waiting slot before the call, so that a failure leaves it there for the next try
    // and LireHtml does not read the page instead.
    m_htmlEnAttente = m_courant->Contenu();
  }
  if (EditeurHtml::CkSetHtml(m_html, *m_htmlEnAttente)) m_htmlEnAttente.reset();
  return !m_htmlEnAttente;
}

std::optional<QString> EditeurModeles::LireHtml() {
  // A document not shown yet is exactly the one waiting: the user cannot
  // have changed it, and the page's empty body is not the template's.
  if (m_htmlEnAttente) return *m_htmlEnAttente;
  // The page always answers a whole document: nothing means it failed.
  const QString html = EditeurHtml::CkGetHtml(m_html);
  if (html.isEmpty()) return std::nullopt;
  return html;
}

// Reads the surface named by m_typeEditeur; no value means that the read failed, which is
// different from an empty text. The default case needs a current template, which
// UpdateModelFromEditor checks beforehand.
std::optional<QString> EditeurModeles::ContenuEditeur() {
  switch (m_typeEditeur) {
    case TypesEditeur::Html: return LireHtml();
    case TypesEditeur::TraitementTexte: return m_tx.TxGetTx();
    case TypesEditeur::Sms: return m_vue.TexteSms();
    default: return m_courant->Contenu();
  }
}

bool EditeurModeles::UpdateModelFromEditor() {
  if (!m_courant) return true;
  // The content is read before m_courant is touched, so a failed read changes neither its kind nor
  // its content. Name and subject are not taken here; Valider copies them from the window.
  const std::optional<QString> contenu = ContenuEditeur();
  if (!contenu) {
    Logs::LogErreur(QStringLiteral("FormNewModeles.UpdateModelFromEditor"), 5,
                    QStringLiteral("Le contenu de l'éditeur n'a pas pu être lu"));
    return false;
  }
  if (const std::optional<qint16> type = TypeDeLOption(m_indexType, m_origine.get())) m_courant->DefinirTypeModele(*type);
  m_courant->DefinirContenu(*contenu);
  return true;
}

// Compares what the user can edit; Num and Utilisateur are ignored. Without both templates there
// is nothing to compare and the answer is false.
bool EditeurModeles::ModeleModifie() const {
  if (!m_courant || !m_origine) return false;
  return m_courant->Sujet() != m_origine->Sujet() || m_courant->NomModele() != m_origine->NomModele() ||
         m_courant->TypeModele() != m_origine->TypeModele() || m_courant->Contenu() != m_origine->Contenu();
}

// True means that the caller may replace the current template, false that it must stay. The editor
// is copied into m_courant first, since ModeleModifie compares only the stored objects.
bool EditeurModeles::ProposerSauvegarde() {
  if (!m_courant) return false;
  if (!UpdateModelFromEditor()) {
    // Nothing can be saved from an unreadable editor; the stored row stays.
    AfficherMessage(kMessageContenuIllisible, 0);
    return true;
  }
  // A template without a name is let go without a question, like one that has not changed.
  if (!ModeleModifie() || m_courant->NomModele().isEmpty()) return true;
  if (m_courant->TypeModele() == TypesModele::Email && m_courant->Sujet().isEmpty()) return false;
  switch (AfficherMessage(QStringLiteral("Modèle modifié. Sauver les modifications ?"), 3)) {
    case Reponse::Oui:
      if (m_courant->Save()) return true;
      AfficherMessage(QStringLiteral("Erreur lors de l'enregsitrement du modèle. Action Annulée"), 1);
      return false;
    // UpdateModelFromEditor has already written the edits into m_courant, so refusing to save has
    // to restore it from m_origine.
    case Reponse::Non: CopyModeleObject(*m_origine, *m_courant); return true;
    case Reponse::Annuler: return false;
    default: return true;
  }
}

void EditeurModeles::Valider() {
  m_vue.Sablier(true);
  if (!UpdateModelFromEditor()) {
    m_vue.Sablier(false);
    AfficherMessage(kMessageContenuIllisible, 0);
    return;
  }
  if (!m_courant) m_courant = std::make_shared<Modele>();
  if (m_vue.Sujet().isEmpty() && m_vue.Nom().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez saisir un sujet"), 0);
    m_vue.FocusSujet();
    m_vue.Sablier(false);
    return;
  }
  // The name stands in for a missing subject, but not the reverse: with a subject and no name the
  // user is asked for one. Only when both are empty is the subject asked for first.
  if (m_vue.Sujet().isEmpty()) m_vue.DefinirSujet(m_vue.Nom());
  if (m_vue.Nom().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez saisir un nom de modèle"), 0);
    m_vue.FocusNom();
    m_vue.Sablier(false);
    return;
  }
  m_courant->DefinirSujet(m_vue.Sujet());
  m_courant->DefinirNomModele(m_vue.Nom());
  m_courant->DefinirUtilisateur(Principale::Utilisateur());
  // The upper-case copy serves only the search, so that "<img" and "<Img" are both found; the
  // replacement works on the original text.
  const QString capitales = m_courant->Contenu().toUpper();
  if (m_courant->TypeModele() == TypesModele::Email && capitales.contains(QStringLiteral("<IMG")) &&
      capitales.contains(QStringLiteral("SRC=\""))) {
    m_courant->DefinirContenu(RemplacerImagesLocales(m_courant->Contenu()));
    // The page must show the replaced addresses too, otherwise the next UpdateModelFromEditor
    // would bring the former ones back from the page.
    MontrerHtml(m_courant->Contenu());
  }
  if (!m_courant->Save()) {
    m_vue.Sablier(false);
    Logs::LogErreur(QStringLiteral("FormNewModeles.Valider"), 3146,
                    QStringLiteral("Enregistrement du modèle impossible : ") + m_courant->NomModele());
    return;
  }
  // Takes the number of the stored row, found by name; DeleteModele works from this number and
  // refuses a template whose Num is not above 0.
  if (const std::unique_ptr<Modele> stocke = ChargerModele(m_courant->NomModele())) m_courant->DefinirNum(stocke->Num());
  // After NewEmptyModel both pointers name the same object, so there is nothing to copy. Otherwise
  // the saved state becomes the new reference for ModeleModifie.
  if (m_origine && m_origine != m_courant) CopyModeleObject(*m_courant, *m_origine);
  ChargerListeModeles();
  m_vue.Sablier(false);
}

// Success leaves from the innermost branch. A template without a number, a failed connection, a
// failed statement and a delete that hits no row all fall through to the common message, and only
// the failed statement has a description to log.
void EditeurModeles::DeleteModele() {
  if (!m_courant) return;
  QString erreur;
  if (m_courant->Num() > 0) {
    if (AfficherMessage(QStringLiteral("Etes vous sûr de vouloir supprimer le modèle ") + m_courant->NomModele() +
                            QStringLiteral("?"),
                        4) != Reponse::Oui)
      return;
    auto base = OuvrirBase();
    if (base) {
      if (base->Executer(QStringLiteral("DELETE FROM Modeles WHERE Num = ?"), {m_courant->Num()})) {
        // The statement can succeed without finding the row, for instance when it was already
        // deleted elsewhere; this is reported as a failure, and the tree is read again below.
        if (base->LignesModifiees() > 0) {
          m_courant.reset();
          m_origine.reset();
          ChargerListeModeles();
          NewEmptyModel();
          return;
        }
      } else {
        erreur = base->DerniereErreur().description;
      }
    }
  }
  AfficherMessage(QStringLiteral("Erreur lors de la supression du message..."), 0);
  ChargerListeModeles();
  if (!erreur.isEmpty()) Logs::LogErreur(QStringLiteral("DeleteModele"), 3146, erreur);
}

void EditeurModeles::TypesDeModeles_Click(int index) {
  // Choosing the option already applied does nothing, which avoids a needless conversion of the
  // content.
  if (index == m_indexType) return;
  m_indexType = index;
  if (index == 0) m_vue.AfficherConversion(false);
  SwitchEditor(EditeurDeLOption(index));
}

// Carries the content from the old surface to the new one. Equal editors match no branch, so only
// the layout is refreshed. The early returns come before m_typeEditeur changes, so after a failed
// conversion the content is still read from the old surface.
void EditeurModeles::SwitchEditor(int nouveau) {
  const int ancien = m_typeEditeur;
  if (ancien == TypesEditeur::Html && nouveau == TypesEditeur::TraitementTexte) {
    const std::optional<QString> html = LireHtml();
    if (!html || !m_tx.TxLoadHTML(*html)) return;
  } else if (ancien == TypesEditeur::TraitementTexte && nouveau == TypesEditeur::Html) {
    const std::optional<QString> html = m_tx.TxGetHtml();
    if (!html) {
      Logs::LogErreur(QStringLiteral("FormNewModeles.SwitchEditor"), 5,
                      QStringLiteral("Le document n'a pas pu être lu en HTML"));
      return;
    }
    MontrerHtml(*html);
  } else if (ancien == TypesEditeur::TraitementTexte && nouveau == TypesEditeur::Sms) {
    m_vue.DefinirTexteSms(m_tx.TextePlain());
  } else if (ancien == TypesEditeur::Sms && nouveau == TypesEditeur::TraitementTexte) {
    m_tx.DefinirTextePlain(m_vue.TexteSms());
  } else if (ancien == TypesEditeur::Html && nouveau == TypesEditeur::Sms) {
    m_vue.DefinirTexteSms(EditeurHtml::CkGetPlainText(m_html));
  } else if (ancien == TypesEditeur::Sms && nouveau == TypesEditeur::Html) {
    // The SMS text is plain text: it enters the page as text, not markup.
    QString corps = m_vue.TexteSms().toHtmlEscaped();
    // Escaping comes before this step, or the added tags would be escaped as well. Folding CR LF
    // first turns "a\r\nb" into "a<br>b" with no stray CR.
    corps.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("<br>"));
    MontrerHtml(QStringLiteral("<html><head><title></title></head><body>") + corps +
                                       QStringLiteral("</body></html>"));
  }
  m_typeEditeur = nouveau;
  DisposerFenetre();
}

void EditeurModeles::DisposerFenetre() {
  const int option = m_vue.OptionCochee();
  // A checked option overrides m_typeEditeur; with none checked, the value already set stands.
  if (option >= 0) m_typeEditeur = EditeurDeLOption(option);
  if (option == 0) m_vue.AfficherConversion(false);
  m_vue.Disposer(m_typeEditeur);
}

void EditeurModeles::UpgradeModele() {
  using ConversionModeles::MessageErreur;
  if (!m_courant || m_courant->NomModele().isEmpty()) {
    AfficherMessage(MessageErreur, 0);
    return;
  }
  const QString ancien = m_courant->NomModele();
  const QString sujet = m_courant->Sujet();
  // Read first: a page that answers nothing must not become an empty
  // document under the old name.
  const QString html = EditeurHtml::CkGetHtml(m_html);
  if (html.isEmpty()) {
    AfficherMessage(MessageErreur, 0);
    return;
  }
  // The old version is saved under its backup name before a new object takes over the old name. If
  // that save fails, the name is put back and the template stays as it was in the editor.
  m_courant->DefinirNomModele(ConversionModeles::NomSauvegarde(ancien));
  if (!m_courant->Save()) {
    m_courant->DefinirNomModele(ancien);
    AfficherMessage(MessageErreur, 0);
    return;
  }
  m_origine.reset();
  m_courant = std::make_shared<Modele>();
  m_courant->DefinirTypeModele(TypesModele::DocumentTx);
  m_courant->DefinirSujet(sujet);
  m_courant->DefinirNomModele(ancien);
  if (!m_tx.TxLoadHTML(html)) return;

  m_vue.CocherOption(1);
  TypesDeModeles_Click(1);
  // TypesDeModeles_Click does nothing if option 1 was already applied, and this call then makes
  // the switch. After a successful click the editors are equal and only the layout is redone.
  SwitchEditor(TypesEditeur::TraitementTexte);
  m_vue.AfficherConversion(false);
  // Page setup and field replacement must follow the switch, which loads the HTML into the word
  // processor again; TxGetTx then reads the finished document.
  m_tx.TxMisePageDefaut();
  if (DocumentTx* document = m_tx.Document()) ConversionModeles::TxReplaceOldFields(*document);
  const std::optional<QString> rtf = m_tx.TxGetTx();
  if (!rtf) {
    AfficherMessage(MessageErreur, 0);
    return;
  }
  m_courant->DefinirContenu(*rtf);
  if (!m_courant->Save()) {
    AfficherMessage(MessageErreur, 0);
    return;
  }
  m_origine = std::make_shared<Modele>();
  CopyModeleObject(*m_courant, *m_origine);
  ChargerListeModeles();
}
