/*
 * Fills a template's fields step by step and clears at the end those that no step filled.
 * LierModele drives the other functions: it asks the document which names it mentions, runs the
 * steps those names call for, and passes along the company number, which the contact steps may
 * replace. Values come from the settings, from the open editors or from the database through one
 * Connexion shared by the steps. Since a filled field is gone for later steps, the order of the
 * calls, and of the merges inside a step, settles which value wins.
 */
#include "templates/ModelBinder.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Formats.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ModEvenements.h"
#include "core/ModTelephone.h"
#include "sales/NomsVentes.h"
#include "templates/CibleFusion.h"
#include "templates/SourcesFusion.h"
#include "templates/VariablesFinance.h"

#include <algorithm>
#include <array>

namespace ModelBinder {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDateLongue = QStringLiteral("dd mmmm yyyy");

// Stops at the first name found. LierModele tests it ahead of Connexion::Obtenir in its
// conditions, so a document with none of the names opens no connection for that step.
bool ContientUnChamp(CibleFusion& document, std::initializer_list<const char*> noms) {
  for (const char* nom : noms)
    if (document.ContientChamp(QString::fromLatin1(nom))) return true;
  return false;
}

// The civility a contact without title gets: the part of the remarks before
// a ";", else from the first name.
QString CiviliteDevinee(const QString& remarques, const QString& prenom) {
  // Remarks of "Mme;rappeler lundi" give "Mme"; remarks without a ";" play no part and the first
  // name decides, an empty one giving "M.".
  if (remarques.contains(u';')) return remarques.section(u';', 0, 0);
  return !prenom.isEmpty() && TraitementChaines::EstPrenomFeminin(prenom) ? QStringLiteral("Mme") : QStringLiteral("M.");
}

qint64 NumCarte() { return Contexte::Societe().Num(); }

// The open financial-document editor gives the values.
void FinanceDeLEditeur(CibleFusion& document) {
  const DocumentFinanceAffiche& editeur = Contexte::Finance();
  // Asked before the values go in: a [TotalHT] field is a mention too.
  const bool totaux = document.ContientTexte(QStringLiteral("TotalHT")) || document.ContientTexte(QStringLiteral("TTC"));
  const QString devise = editeur.Devise();
  const QString suffixe = devise.isEmpty() ? QString() : u' ' + devise;
  // The discount steers two separate steps: above zero it fills the percentage field, at exactly
  // zero it lets the discount wording be taken out at the end.
  const double remise = TraitementChaines::ValeurEnTete(editeur.Remise());
  if (remise > 0) {
    const double pourcentage = TraitementChaines::ValeurEnTete(editeur.Pourcentage());
    // The editor holds the rate in percent while the mask is given a fraction, so a rate of 5 is
    // passed as 0.05.
    document.MergeField(QStringLiteral("Pourcentage"), Formats::Nombre(pourcentage / 100, QStringLiteral("00.00 %")));
  }
  for (const ChampAffiche& controle : editeur.Champs()) {
    QString valeur = u' ' + controle.texte;
    // An amount of "120,00" with the currency "EUR" becomes " 120,00 EUR". An empty amount gets no
    // currency, so the suffix never stands alone in the text.
    if (SourcesFusion::EstMontantEditeur(controle.nom) && !controle.texte.isEmpty() && !suffixe.isEmpty())
      valeur += suffixe;
    document.MergeField(controle.nom, valeur);
  }
  // The wording is touched only when the document mentioned totals before the merge, which is why
  // totaux is worked out at the top and not here.
  if (remise == 0 && totaux)
    document.RemplacerTexte(MotsRemise(), QString());
}

// The company's first contact, for a letter without a chosen contact.
// Answers the contact's company, or societe when it has no contact.
qint64 PremierContact(CibleFusion& document, qint64 societe, Base& base) {
  Enregistrements contact = base.OuvrirEnregistrements(
      QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num LIMIT 1"), {societe});
  // Without a contact nothing is merged, and the names stay as fields until LierModele removes the
  // rest.
  if (!contact.EstOuvert() || contact.EstFin()) return societe;
  const bool sansTitre = contact.Texte(QStringLiteral("Titre")).trimmed().isEmpty();
  for (int i = 0; i < contact.NombreChamps(); ++i) {
    const QString colonne = contact.NomChamp(i);
    // A blank title leaves [titre] to the civility worked out below.
    if (sansTitre && colonne.compare(u"Titre", Qt::CaseInsensitive) == 0) continue;
    // A null column blanks its field here, whereas RemplacerInfosContact skips nulls and leaves
    // the field to later steps.
    document.MergeField(colonne, SourcesFusion::TexteValeur(contact.Champ(i)).value_or(QString()));
  }
  const QString civilite =
      CiviliteDevinee(contact.Texte(QStringLiteral("Remarques")), contact.Texte(QStringLiteral("Prenom")));
  const QString titreLong = TraitementChaines::DevelopperTitre(civilite);
  document.MergeField(QStringLiteral("mailto"), contact.Texte(QStringLiteral("Email")));
  // Reaches a [titre] field only when the title was blank, since otherwise the column loop has
  // already turned it into text. This step gives the long form, where RemplacerInfosContact gives
  // the short one.
  document.MergeField(QStringLiteral("titre"), titreLong);
  document.MergeField(QStringLiteral("titrecourt"), civilite);
  document.MergeField(QStringLiteral("nommaj"), contact.Texte(QStringLiteral("Nom")).toUpper());
  document.MergeField(QStringLiteral("titrelong"), titreLong);
  document.MergeField(QStringLiteral("Departement"), QString());
  return contact.Entier(QStringLiteral("NumSoc"));
}

// Lists of the company's staff by service.
void PersonnelParService(CibleFusion& document, qint64 societe, Base& base) {
  // The position in this array is the number used by Regle::liste and by valeurs, so a name moved
  // or inserted here means renumbering the rules below.
  static const std::array<const char*, 8> listes{"Direction",     "Ressourceshumaines", "Secretariat",
                                                 "Informatique",  "Comptabilite",       "Commercial",
                                                 "Exploitation",  "Approvisionnement"};
  struct Regle {
    QStringList cles;
    int liste;  // index in listes
  };
  // Keys are looked for anywhere inside the upper-cased service and function, so they must be
  // written in capitals and without É. The rules don't exclude one another: "ASSISTANT COMMERCIAL"
  // puts a person in both Secretariat and Commercial.
  static const QList<Regle> regles{
      {{QStringLiteral("DG"), QStringLiteral("ASSOCI"), QStringLiteral("PRESIDENT"), QStringLiteral("DIRIGEANT")}, 0},
      {{QStringLiteral("CONSEIL D'ADMINISTRATION"), QStringLiteral("ADMINISTRATEUR"), QStringLiteral("GERANT"),
        QStringLiteral("GENERAL")},
       0},
      {{QStringLiteral("RH"), QStringLiteral("HUMAIN"), QStringLiteral("RECRUTE")}, 1},
      {{QStringLiteral("ASSISTANT"), QStringLiteral("SECRETA")}, 2},
      {{QStringLiteral("DAF"), QStringLiteral("COMPTA")}, 4},
      {{QStringLiteral("SUPPORT"), QStringLiteral("INFORM"), QStringLiteral("DSI")}, 3},
      {{QStringLiteral("COMMERCIAL"), QStringLiteral("MARK")}, 5},
      {{QStringLiteral("EXPLOITATION")}, 6},
      {{QStringLiteral("ACHAT"), QStringLiteral("APPRO")}, 7},
  };
  Enregistrements contacts = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Nom, Prenom, Service, Fonction FROM Contacts WHERE NumSoc = ? ORDER BY Num"), {societe});
  if (!contacts.EstOuvert() || contacts.EstFin()) return;
  std::array<QString, 8> valeurs;
  for (; !contacts.EstFin(); contacts.Suivant()) {
    const QString prenom = contacts.Texte(QStringLiteral("Prenom"));
    // Contacts whose first name has two characters or fewer, blank ones included, appear in no
    // list.
    if (prenom.size() <= 2) continue;
    QString cle = contacts.Texte(QStringLiteral("Service")).toUpper() + contacts.Texte(QStringLiteral("Fonction")).toUpper();
    // The keys carry no accent: "Gérant" is upper-cased to "GÉRANT", then becomes "GERANT" and
    // matches.
    cle.replace(u'É', u'E');
    const QString personne = prenom + u' ' + contacts.Texte(QStringLiteral("Nom")) + kCrLf;
    for (const Regle& regle : regles) {
      // Someone with neither service nor function matches no key and is placed under Exploitation,
      // index 6.
      const bool vide = cle.isEmpty() && regle.liste == 6;
      if (vide || std::any_of(regle.cles.begin(), regle.cles.end(), [&](const QString& c) { return cle.contains(c); }))
        valeurs[regle.liste] += personne;
    }
  }
  // Lists that stayed empty are merged too, which blanks their fields. Each person ends with a
  // line break, the last one included.
  for (std::size_t i = 0; i < listes.size(); ++i) document.MergeField(QString::fromLatin1(listes[i]), valeurs[i]);
}

// The connection, opened only by the first step that needs it.
class Connexion {
 public:
  explicit Connexion(const FournisseurBase& fournisseur) : m_fournisseur(fournisseur) {}
  Base* Obtenir() {
    // The attempt is recorded, not its success: after a failed opening, later calls answer null at
    // once instead of trying again.
    if (!m_demandee) {
      m_demandee = true;
      m_base = m_fournisseur ? m_fournisseur() : OuvrirBase();
    }
    return m_base.get();
  }
  FournisseurBase Fournisseur() {
    // Hands out the same shared connection and still opens it only when called. The lambda holds
    // this object's address, so it must not be used after the Connexion is gone.
    return [this] { return Obtenir() ? m_base : nullptr; };
  }

 private:
  FournisseurBase m_fournisseur;
  std::shared_ptr<Base> m_base;
  bool m_demandee = false;
};

}  // namespace

void RemplacerMesInformations(CibleFusion& document) {
  QString signature = Principale::Texte(QStringLiteral("MaSignature"));
  // A "<" anywhere marks the signature as HTML. Its line breaks must then become <br> tags,
  // because HTML treats plain ones as mere spaces.
  if (signature.contains(u'<')) {
    signature.replace(kCrLf, QStringLiteral("<br>"));
    document.MergeFieldWithHtml(QStringLiteral("masignature"), signature);
  } else {
    document.MergeField(QStringLiteral("masignature"), signature);
  }
  const QString siret = Principale::Texte(QStringLiteral("Siret"));
  const QString utilisateur = Principale::Utilisateur();
  const EtatParametres& moi = Contexte::Parametres();
  // The user name stands in only when both names are empty. With just a first name set, [monnom]
  // is merged empty and [monprenom] keeps that first name.
  const bool sansNom = moi.monNom.isEmpty() && moi.monPrenom.isEmpty();
  // Merged ahead of the database steps, so a name shared with a column, such as Detail, takes the
  // value from the settings. The SIREN is the first nine digits of the SIRET.
  const std::pair<const char*, QString> valeurs[] = {
      {"masociete", Principale::Texte(QStringLiteral("RaisonSociale"))},
      {"monadresse1", Principale::Texte(QStringLiteral("Adresse1"))},
      {"monadresse2", Principale::Texte(QStringLiteral("Adresse2"))},
      {"moncp", Principale::Texte(QStringLiteral("CP"))},
      {"maville", Principale::Texte(QStringLiteral("Ville"))},
      {"monemail", Principale::Texte(QStringLiteral("MonEmail"))},
      {"monsiret", siret},
      {"monsiren", siret.left(9)},
      {"monnaf", Principale::Texte(QStringLiteral("Naf"))},
      {"monnomutilisateur", utilisateur},
      {"monnom", sansNom ? utilisateur : moi.monNom},
      {"monprenom", sansNom ? QString() : moi.monPrenom},
      {"montelephone", Principale::Texte(QStringLiteral("Telephone"))},
      {"monfax", Principale::Texte(QStringLiteral("Fax"))},
      {"Detail", Principale::Texte(QStringLiteral("Detail"))},
      {"rib", Principale::Texte(QStringLiteral("Rib"))},
      {"monsiteweb", Principale::Texte(QStringLiteral("SiteWeb"))},
  };
  for (const auto& [nom, valeur] : valeurs) document.MergeField(QString::fromLatin1(nom), valeur);
}

qint32 RemplacerInfosContact(CibleFusion& document, qint32 numContact, Base& base) {
  Enregistrements contact =
      base.OuvrirEnregistrements(QStringLiteral("SELECT * FROM Contacts WHERE Num = ?"), {numContact});
  // LierModele takes this -1 as its new company number, and RemplacerInfosSociete then looks the
  // company up through the contact.
  if (!contact.EstOuvert() || contact.EstFin()) return -1;
  const QString titre = contact.Texte(QStringLiteral("Titre")).trimmed();
  for (int i = 0; i < contact.NombreChamps(); ++i) {
    const std::optional<QString> valeur = SourcesFusion::TexteValeur(contact.Champ(i));
    // A null column leaves its field open, so the company's column of the same name can still fill
    // it.
    if (!valeur) continue;
    const QString colonne = contact.NomChamp(i).toLower();
    // A blank title leaves [titre] to the civility worked out below.
    if (colonne == u"titre" && titre.isEmpty()) continue;
    // The tidied name must go in first: it uses up the [nom] fields, and the raw value merged on
    // the next line finds none left.
    if (colonne == u"nom") document.MergeField(QStringLiteral("nom"), TraitementChaines::NomPropre(*valeur));
    document.MergeField(colonne, *valeur);
  }
  const QString remarquesColonne = contact.Texte(QStringLiteral("Remarques"));
  QString civilite = titre;
  QString remarques;
  if (titre.isEmpty()) {
    civilite = CiviliteDevinee(remarquesColonne, contact.Texte(QStringLiteral("Prenom")));
    // The part before the first ";" served as the civility, so only what follows is kept:
    // "Mme;rappeler lundi" leaves "rappeler lundi". Further semicolons stay in the text.
    remarques = remarquesColonne.contains(u';') ? remarquesColonne.section(u';', 1) : remarquesColonne;
  }
  document.MergeField(QStringLiteral("mailto"), contact.Texte(QStringLiteral("Email")));
  document.MergeField(QStringLiteral("nommaj"), contact.Texte(QStringLiteral("Nom")).toUpper());
  document.MergeField(QStringLiteral("titrelong"), TraitementChaines::DevelopperTitre(civilite));
  document.MergeField(QStringLiteral("titrecourt"), civilite);
  // Serves contacts with a blank title; for the others the loop above has already filled [titre]
  // from the column.
  document.MergeField(QStringLiteral("titre"), civilite);
  document.MergeField(QStringLiteral("servicecont"), TraitementChaines::NomPropre(contact.Texte(QStringLiteral("Service"))));
  document.MergeField(QStringLiteral("remarquescont"), remarques);
  return qint32(contact.Entier(QStringLiteral("NumSoc")));
}

void RemplacerInfosEvenement(CibleFusion& document, qint64 societe, Base& base) {
  // An action open in the editor wins over the database, and the function returns without a query
  // even when its date can't be read. In that case [JourJ] is left unfilled.
  if (const ActionEditee& action = Contexte::Action(); action.Charge()) {
    const QString jour = action.JourJ();
    const QString heure = action.Heure();
    const QDate date = QDate::fromString(jour.left(10), QStringLiteral("dd/MM/yyyy"));
    if (date.isValid()) document.MergeField(QStringLiteral("JourJ"), Formats::Date(date, kDateLongue));
    document.MergeField(QStringLiteral("Heure"), heure);
    // Only hours and minutes are kept: "14:30:00" gives "14:30".
    document.MergeField(QStringLiteral("DateEvenement"), jour + QStringLiteral(" à ") + heure.left(5));
    document.MergeField(QStringLiteral("TypedAction"), action.TypedAction());
    document.MergeField(QStringLiteral("TexteAction"), action.TexteAction());
    return;
  }
  // With no company from the caller, the one on the card is used; if that is below 1 as well, the
  // event fields stay untouched.
  if (societe < 1) societe = NumCarte();
  if (societe < 1) return;
  // Only events dated later than their own creation count as planned, and the highest Num among
  // them is taken, which need not be the latest date.
  Enregistrements evenement = base.OuvrirEnregistrements(
      QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? AND DateCreationEvt < DateEvenement "
                     "ORDER BY Num DESC LIMIT 1"),
      {societe});
  if (!evenement.EstOuvert()) return;
  // A company without a planned event gets these names blanked, unlike a failed query, which
  // changes nothing.
  if (evenement.EstFin()) {
    for (const char* nom : {"JourJ", "Heure", "TypedAction", "TexteAction"})
      document.MergeField(QString::fromLatin1(nom), QString());
    return;
  }
  for (int i = 0; i < evenement.NombreChamps(); ++i) {
    if (const std::optional<QString> valeur = SourcesFusion::TexteValeur(evenement.Champ(i)))
      document.MergeField(evenement.NomChamp(i), *valeur);
  }
  const QString stockee = evenement.Texte(QStringLiteral("DateEvenement"));
  // Nineteen characters cover the date and time and drop fractions of a second. A value holding
  // only a date fails this parse and is read again from its first ten characters.
  const QDateTime date = QDateTime::fromString(stockee.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const QDate jour = date.isValid() ? date.date() : QDate::fromString(stockee.left(10), QStringLiteral("yyyy-MM-dd"));
  if (jour.isValid()) document.MergeField(QStringLiteral("JourJ"), Formats::Date(jour, kDateLongue));
  // Skips a ten-character date and one separator, then takes the five characters of hours and
  // minutes.
  document.MergeField(QStringLiteral("Heure"), Formats::TexteDateJet(stockee).mid(11, 5));
  const QString detail = evenement.Texte(QStringLiteral("Detail"));
  document.MergeField(QStringLiteral("TypedAction"), TypeEvenement(detail));
  document.MergeField(QStringLiteral("TexteAction"), detail);
}

void RemplacerInfosSociete(qint32 numSoc, CibleFusion& document, qint32 numContact, Base& base) {
  // A negative company number can only be resolved through a contact, so without one there is
  // nothing to look up.
  if (numSoc < 0 && numContact < 1) return;
  Enregistrements societe =
      numSoc == -1
          ? base.OuvrirEnregistrements(
                QStringLiteral("SELECT * FROM Societes WHERE Num = (SELECT NumSoc FROM Contacts WHERE Num = ?)"),
                {numContact})
          : base.OuvrirEnregistrements(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {numSoc});
  if (!societe.EstOuvert() || societe.EstFin()) return;
  // Starts at 1, so the first column of the row never fills a field.
  for (int i = 1; i < societe.NombreChamps(); ++i) {
    const QString colonne = societe.NomChamp(i).toLower();
    const std::optional<QString> valeur = SourcesFusion::TexteValeur(societe.Champ(i));
    if (!valeur) {
      // Nulls are blanked, which also closes the names that a null contact column had left open.
      document.MergeField(colonne, QString());
    } else if (colonne == u"adresse1" || colonne == u"adresse2") {
      document.MergeField(colonne, TraitementChaines::NomPropre(*valeur));
    } else {
      document.MergeField(colonne, *valeur);
    }
  }
  document.MergeField(QStringLiteral("telephonedest"), FormaterNumero(societe.Texte(QStringLiteral("Telephone")), 0));
  document.MergeField(QStringLiteral("siren"), societe.Texte(QStringLiteral("Siret")).left(9));
}

void LierModele(CibleFusion& document, qint32 numSoc, qint32 numContact, qint32 numFinance,
                const FournisseurBase& fournisseur) {
  // The day is read once, so both date fields agree even when the merge runs across midnight.
  const QDate aujourdhui = Horloge::Aujourdhui();
  document.MergeField(QStringLiteral("datelong"), Formats::Date(aujourdhui, kDateLongue));
  document.MergeField(QStringLiteral("date"), Formats::Date(aujourdhui, QStringLiteral("dd/mm/yyyy")));
  RemplacerMesInformations(document);

  Connexion base(fournisseur);
  qint32 societe = numSoc;
  // A contact that is found replaces the caller's company by its own, and the event, finance and
  // company steps below work with that number.
  if (numContact > 0 && ContientUnChamp(document, {"nom", "prenom", "nommaj"}) && base.Obtenir())
    societe = RemplacerInfosContact(document, numContact, *base.Obtenir());
  if (ContientUnChamp(document, {"dateevenement", "jourj"}) && base.Obtenir())
    RemplacerInfosEvenement(document, societe, *base.Obtenir());
  // A financial document open in the editor takes precedence, and numFinance is then ignored.
  // Otherwise the finance step receives the supplier rather than a connection, so that it can open
  // one on demand.
  if (Contexte::Finance().Charge()) {
    FinanceDeLEditeur(document);
  } else if (document.ContientTexte(QStringLiteral("TotalHT")) || document.ContientTexte(QStringLiteral("TotalTTC")) ||
             document.ContientChamp(QStringLiteral("totalht"))) {
    RemplacerInfosFinance(document, societe, numFinance, base.Fournisseur());
  }
  if (ContientUnChamp(document, {"raisonsociale", "ville", "adresse1", "siret", "siteweb"}) && base.Obtenir())
    RemplacerInfosSociete(societe, document, numContact, *base.Obtenir());
  // Runs after the company step, unlike a contact chosen by number. A column name present in both
  // tables therefore takes the company's value when that step has filled it.
  if (numContact == -1 && ContientUnChamp(document, {"nom", "prenom", "nommaj"}) && base.Obtenir())
    societe = qint32(PremierContact(document, societe, *base.Obtenir()));
  // Comes last among the merges because it needs the company number as the contact steps left it.
  if (ContientUnChamp(document, {"Direction", "Secretariat", "Comptabilite"}) && base.Obtenir())
    PersonnelParService(document, societe, *base.Obtenir());
  // Must stay the final step: it removes the fields still open, and a merge after it would find
  // nothing to fill.
  document.SupprimerChampsRestants();
}

}  // namespace ModelBinder
