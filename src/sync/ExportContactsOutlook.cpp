// The export of the contact persons into the desktop mail program's
// contacts: the companies created or changed since the last export, each
// contact into the sub-folder of its company's category (found by last
// name, first name and first address there, then in the other sub-folders),
// created or brought up to date, never moved nor deleted.

#include "sync/ExportContactsOutlook.h"

#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "shell/NomsShell.h"
#include "sync/ModOutlook.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QVariant>

namespace {

using Outlook::Contact;
using Outlook::Dossier;
using Outlook::PasserelleOutlook;

const QString kFinLigne = QStringLiteral("\r\n");
const QString kTrace = QStringLiteral("synccontactoutlook");

// Built once, at the first call. The blank is not in the set, but NomValide turns an inner one
// into a blank again, so it survives there; at either end it is dropped.
const QSet<QChar>& CaracteresPermis() {
  static const QSet<QChar> permis = [] {
    QSet<QChar> s;
    for (char16_t c = u'a'; c <= u'z'; ++c) s.insert(QChar(c));
    for (char16_t c = u'A'; c <= u'Z'; ++c) s.insert(QChar(c));
    for (char16_t c = u'0'; c <= u'9'; ++c) s.insert(QChar(c));
    for (const QChar c : QStringView(u"áàâäãåçéèêëíìîïñóòôöõúùûüýÿæœÁÀÂÄÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝŸÆŒ@°._'()]{}-")) s.insert(c);
    return s;
  }();
  return permis;
}

// A column as stored: nullopt for NULL (never written, never differs).
using Valeur = std::optional<QString>;

// Keeps NULL apart from an empty text: in MettreAJour an empty text can clear a property, while
// NULL leaves it alone.
Valeur Lire(const Enregistrements& e, const QString& colonne) {
  if (e.EstNul(colonne)) return std::nullopt;
  return e.Texte(colonne);
}

// Societes fills this by position, so the order of the fields must stay that of its initialiser.
struct Societe {
  qint64 num = 0;
  QString categorie;
  Valeur raisonSociale, adresse1, adresse2, cp, ville, pays, telephone, fax, siteWeb;
};

// Holds each name and the address twice: as stored, to compare with the card, and cleaned (the Net
// fields), to search and to write. Personnes fills the first nine by position and the cleaned ones
// after.
struct Personne {
  qint64 num = 0;
  Valeur nom, prenom, email, fonction, telephone, mobile, titre, service;
  QString nomNet, prenomNet, emailNet;
};

QString Net(const Valeur& v) { return v.value_or(QString()); }

// The cleaning of the table: quotes and outer blanks, apostrophes to blanks,
// line breaks to a blank (removed from an address, whose blanks all go),
// outer blanks, the allowed characters, an address's remark cut.
QString NettoyerNom(const Valeur& valeur) {
  QString texte = Net(valeur);
  texte.remove(u'"');
  texte = texte.trimmed();
  texte.replace(u'\'', u' ');
  texte.replace(kFinLigne, QStringLiteral(" "));
  // A second trim, because an apostrophe or a line break at either end has just become a blank.
  texte = texte.trimmed();
  return texte.isEmpty() ? texte : NomValide(texte);
}

QString NettoyerAdresse(const Valeur& valeur) {
  QString texte = Net(valeur);
  texte.remove(u'"');
  texte = texte.trimmed();
  texte.replace(u'\'', u' ');
  texte.remove(kFinLigne);
  texte.remove(u' ');
  if (!texte.isEmpty()) texte = NomValide(texte);
  const qsizetype remarque = texte.lastIndexOf(u'(');
  if (remarque >= 0) texte = texte.left(remarque);
  return texte;
}

QString TexteContact(const Personne& p) {
  return QString::number(p.num) + QStringLiteral(" '") + p.nomNet + QStringLiteral("' '") + p.prenomNet +
         QStringLiteral("' '") + p.emailNet + u'\'';
}

// Does nothing when the footer window is not loaded, so the export also runs without it.
void Statut(const QString& texte) {
  if (Fenetres::FormChargee(QString::fromLatin1(NomsShell::FormBasDePage::Nom)))
    Fenetres::Appeler(QString::fromLatin1(NomsShell::FormBasDePage::Nom), NomsShell::FormBasDePage::AfficherInfo, texte);
}

// The state of one run: the folders and contacts read so far and the folder of the current
// category. Executer sets m_racine before the first SousDossier, and m_dossier before the first
// Exporter; the methods below rely on that order.
class Export {
 public:
  Export(Base& base, PasserelleOutlook& outlook) : m_base(base), m_outlook(outlook) {}

  ResultatExportContacts Executer(const QString& login, const QDateTime& depuis) {
    const QList<Societe> societes = Societes(login, depuis);
    // No company to visit counts as a finished run, and Outlook's folders are not even asked for;
    // SyncContactOutlook then moves its date forward.
    if (societes.isEmpty()) return ResultatExportContacts::Termine;
    Statut(QStringLiteral("Export Contact Outlook"));
    QString categoriePrecedente;
    bool premiere = true;
    const Outlook::Resultat<Dossier> racine = m_outlook.DossierContacts();
    if (!racine.EstValeur()) return ResultatExportContacts::Interrompu;
    m_racine = racine.Valeur();
    for (const Societe& societe : societes) {
      const QString categorie = societe.categorie.isEmpty() ? QStringLiteral("NC") : societe.categorie.toUpper();
      // The companies come sorted by category, so the folder is looked up only when the category
      // changes, not for each company. "Clients" and "CLIENTS" give the same folder.
      if (premiere || categorie != categoriePrecedente) {
        const std::optional<Dossier> dossier = SousDossier(categorie);
        // Contacts already written stay. The caller does not record the run's start, so the next
        // run visits the same companies again and finds those contacts by their filter.
        if (!dossier) return ResultatExportContacts::Interrompu;
        m_dossier = *dossier;
      }
      premiere = false;
      for (const Personne& personne : Personnes(societe.num)) {
        // A contact Outlook refuses is logged in there and the loop goes on; only a missing folder
        // stops the run.
        Exporter(personne, societe);
        QCoreApplication::processEvents();
      }
      categoriePrecedente = categorie;
      QCoreApplication::processEvents();
    }
    Statut(QStringLiteral("Fin d'export Contact Outlook"));
    return ResultatExportContacts::Termine;
  }

 private:
  // Copies the rows into a list, so that no record set stays in use while contacts are written and
  // window events are handled. The sort by Categorie is what lets Executer keep one folder for
  // several companies.
  QList<Societe> Societes(const QString& login, const QDateTime& depuis) {
    const QString sql = QStringLiteral(
        "SELECT Num, Categorie, RaisonSociale, Adresse1, Adresse2, CP, Ville, Pays, Telephone, Fax, SiteWeb FROM Societes "
        "WHERE Categorie NOT IN ('Candidats', 'Corbeille Trash', 'DELETED') AND (Proprietaire = '' OR Proprietaire = ?) "
        "AND (DateCreation >= ? OR DtMAJ >= ?) ORDER BY Categorie, MaisonMere, RaisonSociale");
    Logs::LogDebug(kTrace, QStringLiteral("queryCat"), sql);
    const QString date = Horloge::TexteBase(depuis);
    QList<Societe> societes;
    // The values follow the question marks: the owner, then the same date for the creation and for
    // the change.
    Enregistrements e = m_base.OuvrirEnregistrements(sql, {login, date, date});
    for (; e.EstOuvert() && !e.EstFin(); e.Suivant())
      societes.append({e.Entier(QStringLiteral("Num")), e.Texte(QStringLiteral("Categorie")), Lire(e, QStringLiteral("RaisonSociale")),
                       Lire(e, QStringLiteral("Adresse1")), Lire(e, QStringLiteral("Adresse2")), Lire(e, QStringLiteral("CP")),
                       Lire(e, QStringLiteral("Ville")), Lire(e, QStringLiteral("Pays")), Lire(e, QStringLiteral("Telephone")),
                       Lire(e, QStringLiteral("Fax")), Lire(e, QStringLiteral("SiteWeb"))});
    Logs::LogDebug(kTrace, QStringLiteral("queryCat recordcount"), QString::number(societes.size()));
    return societes;
  }

  // Takes all the persons of a selected company, changed or not: the selection by date is made on
  // the company alone. The cleaned forms are worked out here once, for the search and for the
  // writing.
  QList<Personne> Personnes(qint64 numSoc) {
    const QString sql = QStringLiteral(
        "SELECT Num, Nom, Prenom, Email, Fonction, Telephone, Mobile, Titre, Service FROM Contacts WHERE NumSoc = ? ORDER BY Num");
    Logs::LogDebug(kTrace, QStringLiteral("querySync"), sql);
    QList<Personne> personnes;
    Enregistrements e = m_base.OuvrirEnregistrements(sql, {numSoc});
    for (; e.EstOuvert() && !e.EstFin(); e.Suivant()) {
      Personne p{e.Entier(QStringLiteral("Num")),       Lire(e, QStringLiteral("Nom")),       Lire(e, QStringLiteral("Prenom")),
                 Lire(e, QStringLiteral("Email")),      Lire(e, QStringLiteral("Fonction")),  Lire(e, QStringLiteral("Telephone")),
                 Lire(e, QStringLiteral("Mobile")),     Lire(e, QStringLiteral("Titre")),     Lire(e, QStringLiteral("Service")),
                 {}, {}, {}};
      p.nomNet = NettoyerNom(p.nom);
      p.prenomNet = NettoyerNom(p.prenom);
      p.emailNet = NettoyerAdresse(p.email);
      personnes << p;
    }
    Logs::LogDebug(kTrace, QStringLiteral("querySync recorcount"), QString::number(personnes.size()));
    return personnes;
  }

  // The sub-folders and the contacts of each book, read once a run (one
  // listing per book, whatever the number of contacts), kept as the run
  // changes them; a listing that failed is asked again next time.
  const QList<Dossier>* SousDossiersLus() {
    if (!m_sousDossiers) {
      const Outlook::Resultat<QList<Dossier>> sous = m_outlook.SousDossiers(m_racine);
      if (!sous.EstValeur()) return nullptr;
      m_sousDossiers = sous.Valeur();
    }
    // Points at the member itself, so a folder SousDossier appends later is seen through it too.
    return &*m_sousDossiers;
  }
  // Returns the kept list itself, not a copy: Exporter changes and extends it so that it follows
  // what was written. The pointer leads into m_contacts and must not be held across an insertion
  // there, which can move the lists.
  QList<Contact>* ContactsDu(const Dossier& dossier) {
    auto lus = m_contacts.find(dossier.id);
    if (lus == m_contacts.end()) {
      const Outlook::Resultat<QList<Contact>> elements = m_outlook.ElementsDu(dossier);
      if (!elements.EstValeur()) return nullptr;
      lus = m_contacts.insert(dossier.id, elements.Valeur());
    }
    return &*lus;
  }

  // The sub-folder named exactly so (case counting), made when missing.
  std::optional<Dossier> SousDossier(const QString& nom) {
    if (const QList<Dossier>* sous = SousDossiersLus())
      for (const Dossier& d : *sous)
        if (d.nom == nom) return d;
    const Outlook::Resultat<Dossier> cree = m_outlook.CreerSousDossier(m_racine, nom);
    if (!cree.EstValeur()) return std::nullopt;
    if (m_sousDossiers) m_sousDossiers->append(cree.Valeur());
    // A folder just made has no contacts: the empty entry spares ContactsDu a listing.
    m_contacts.insert(cree.Valeur().id, {});
    return cree.Valeur();
  }

  // The filter: last name, first name and the first address (even empty)
  // when a name is given, else the address alone; nullopt: nothing to look for.
  struct Filtre {
    std::optional<QString> nom, prenom, email;
  };
  static std::optional<Filtre> FiltreDe(const Personne& p) {
    Filtre f;
    if (!p.nomNet.isEmpty()) f.nom = p.nomNet;
    if (!p.prenomNet.isEmpty()) f.prenom = p.prenomNet;
    // With a name, the address is a criterion even when empty: "Durand" without address matches
    // only a card whose address is empty too, not a namesake who has one. With an address alone,
    // nom and prenom stay unset and any name matches.
    if (f.nom || f.prenom || !p.emailNet.isEmpty()) f.email = p.emailNet;
    if (!f.email) return std::nullopt;
    return f;
  }

  // An unset criterion lets every card through; a set one must be equal to the character, case
  // included. FiltreDe sets at least the address, so a filter never matches everything.
  static bool Correspond(const Contact& c, const Filtre& f) {
    return (!f.nom || c.Propriete(QStringLiteral("LastName")) == *f.nom) &&
           (!f.prenom || c.Propriete(QStringLiteral("FirstName")) == *f.prenom) &&
           (!f.email || c.Propriete(QStringLiteral("Email1Address")) == *f.email);
  }
  // The pointer leads into the kept list, so that Exporter can store the written card back in its
  // place.
  Contact* ChercherDans(const Dossier& dossier, const Filtre& f) {
    QList<Contact>* contacts = ContactsDu(dossier);
    if (!contacts) return nullptr;
    for (Contact& c : *contacts)
      if (Correspond(c, f)) return &c;
    return nullptr;
  }
  // The first match in the category's folder, else in the sub-folders in
  // their order, among the contacts read this run.
  Contact* Chercher(const Filtre& f) {
    if (Contact* ici = ChercherDans(m_dossier, f)) return ici;
    const QList<Dossier>* sous = SousDossiersLus();
    if (!sous) return nullptr;
    // The category's folder comes up again here; once read, it costs no new listing.
    for (const Dossier& d : *sous)
      if (Contact* la = ChercherDans(d, f)) return la;
    return nullptr;
  }

  // Searches, then either updates the card where it was found, even in another category's folder,
  // or creates one in m_dossier. A person without name, first name and address is skipped, having
  // nothing to be found by again.
  void Exporter(const Personne& p, const Societe& s) {
    const std::optional<Filtre> filtre = FiltreDe(p);
    if (!filtre) return;
    if (Contact* trouve = Chercher(*filtre)) {
      // Works on a copy: the kept card serves to tell whether anything changed, and stays as it
      // was if the write fails.
      Contact mis = *trouve;
      MettreAJour(mis, p, s);
      // Nothing of ours differs: nothing is sent.
      if (mis.proprietes == trouve->proprietes) return;
      Logs::LogDebug(kTrace, QStringLiteral("MAJ contact "), TexteContact(p));
      if (const Outlook::ErreurAutomation erreur = m_outlook.EcrireContact(mis.id, mis)) {
        Logs::LogErreur(QStringLiteral("SyncContactOutlook"), erreur.numero, erreur.description);
        return;
      }
      // The card changed on the store: a later write reads it again.
      mis.source.clear();
      mis.version.clear();
      *trouve = mis;
      // Dated only after a successful write that changed something. Societes selects on the dates
      // of the company table, not on this one.
      m_base.Executer(QStringLiteral("UPDATE Contacts SET DtMAJ = ? WHERE Num = ?"), {Horloge::MaintenantTexteBase(), p.num});
      return;
    }
    Logs::LogDebug(kTrace, QStringLiteral("creation contact "), TexteContact(p));
    Contact nouveau = Nouveau(p, s);
    const Outlook::Resultat<QString> cree = m_outlook.CreerContact(m_dossier, nouveau);
    if (cree.EstErreur()) Logs::LogErreur(QStringLiteral("SyncContactOutlook"), cree.Erreur().numero, cree.Erreur().description);
    if (cree.EstValeur()) {
      // The identifier is needed if a later person of the run matches this card and updates it.
      // Being in the kept list, the card is found by that person's search, and no second one is
      // made.
      nouveau.id = cree.Valeur();
      if (QList<Contact>* contacts = ContactsDu(m_dossier)) contacts->append(nouveau);
    }
  }

  static Contact Nouveau(const Personne& p, const Societe& s) {
    Contact c;
    // Leaves out NULL and empty values, so a new card carries only the properties that have a
    // text. The names and the address do not go through here: they are written even when empty, as
    // the filter compares them.
    const auto siPlein = [&c](const char* propriete, const Valeur& v, bool telephone = false) {
      if (v && !v->isEmpty()) c.proprietes.insert(QString::fromLatin1(propriete), telephone ? PrefixerTelephone(*v) : *v);
    };
    c.proprietes.insert(QStringLiteral("LastName"), p.nomNet);
    c.proprietes.insert(QStringLiteral("FirstName"), p.prenomNet);
    siPlein("JobTitle", p.fonction);
    siPlein("BusinessTelephoneNumber", p.telephone, true);
    siPlein("MobileTelephoneNumber", p.mobile, true);
    siPlein("Title", p.titre);
    siPlein("Department", p.service);
    c.proprietes.insert(QStringLiteral("Email1Address"), p.emailNet);
    siPlein("CompanyName", s.raisonSociale);
    const QString a1 = Net(s.adresse1), a2 = Net(s.adresse2);
    // Two lines are joined by CR LF; a lone second line is written without a leading break.
    // MettreAJour must build the same text, or each run would find a difference.
    if (!a1.isEmpty())
      c.proprietes.insert(QStringLiteral("BusinessAddressStreet"), a2.isEmpty() ? a1 : a1 + kFinLigne + a2);
    else if (!a2.isEmpty())
      c.proprietes.insert(QStringLiteral("BusinessAddressStreet"), a2);
    siPlein("Business2TelephoneNumber", s.telephone, true);
    siPlein("BusinessFaxNumber", s.fax, true);
    siPlein("BusinessAddressPostalCode", s.cp);
    siPlein("BusinessAddressCity", s.ville);
    siPlein("BusinessAddressCountry", s.pays);
    siPlein("WebPage", s.siteWeb);
    return c;
  }

  // Each property whose stored value differs from the item's text (a NULL
  // never differs) gets the value the creation would write.
  static void MettreAJour(Contact& c, const Personne& p, const Societe& s) {
    // Compares the stored value, while the lines below write the cleaned or prefixed one. "D'Arc"
    // differs from the card's "D Arc", but writing "D Arc" again leaves the properties equal, and
    // Exporter then sends nothing.
    const auto differe = [&c](const char* propriete, const Valeur& v) {
      return v && *v != c.Propriete(QString::fromLatin1(propriete));
    };
    const auto ecrire = [&c](const char* propriete, const QString& valeur) {
      c.proprietes.insert(QString::fromLatin1(propriete), valeur);
    };
    if (differe("LastName", p.nom)) ecrire("LastName", p.nomNet);
    if (differe("FirstName", p.prenom)) ecrire("FirstName", p.prenomNet);
    if (differe("JobTitle", p.fonction)) ecrire("JobTitle", *p.fonction);
    // A stored "0102" differs from the card's "()0102" at each run, yet writes "()0102" again: no
    // change results.
    if (differe("BusinessTelephoneNumber", p.telephone)) ecrire("BusinessTelephoneNumber", PrefixerTelephone(*p.telephone));
    if (differe("MobileTelephoneNumber", p.mobile)) ecrire("MobileTelephoneNumber", PrefixerTelephone(*p.mobile));
    if (differe("Title", p.titre)) ecrire("Title", *p.titre);
    if (differe("Department", p.service)) ecrire("Department", *p.service);
    if (differe("Email1Address", p.email)) ecrire("Email1Address", p.emailNet);
    if (differe("CompanyName", s.raisonSociale)) ecrire("CompanyName", *s.raisonSociale);
    const QString a1 = Net(s.adresse1), a2 = Net(s.adresse2);
    const QString rue = c.Propriete(QStringLiteral("BusinessAddressStreet"));
    // Goes through Net, so here NULL and empty count alike: with neither line filled, the wanted
    // street is empty and replaces the card's.
    const QString voulue = !a1.isEmpty() && !a2.isEmpty() ? a1 + kFinLigne + a2 : (!a1.isEmpty() ? a1 : a2);
    if (voulue != rue) ecrire("BusinessAddressStreet", voulue);
    if (differe("Business2TelephoneNumber", s.telephone)) ecrire("Business2TelephoneNumber", PrefixerTelephone(*s.telephone));
    if (differe("BusinessFaxNumber", s.fax)) ecrire("BusinessFaxNumber", PrefixerTelephone(*s.fax));
    if (differe("BusinessAddressPostalCode", s.cp)) ecrire("BusinessAddressPostalCode", *s.cp);
    if (differe("BusinessAddressCity", s.ville)) ecrire("BusinessAddressCity", *s.ville);
    if (differe("BusinessAddressCountry", s.pays)) ecrire("BusinessAddressCountry", *s.pays);
    if (differe("WebPage", s.siteWeb)) ecrire("WebPage", *s.siteWeb);
  }

  Base& m_base;
  PasserelleOutlook& m_outlook;
  // The contacts folder under which the category folders are looked up and made.
  Dossier m_racine;
  Dossier m_dossier;
  // Unset until a listing succeeds, which keeps "not read yet" apart from "no sub-folder".
  std::optional<QList<Dossier>> m_sousDossiers;
  QHash<QString, QList<Contact>> m_contacts;  // by folder
};

// One flag for the whole process, handed out by reference so that SyncContactOutlook can both test
// and set it.
bool& ExportEnCours() {
  static bool enCours = false;
  return enCours;
}

}  // namespace

QString NomValide(const QString& texte) {
  const QSet<QChar>& permis = CaracteresPermis();
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && !permis.contains(texte.at(debut))) ++debut;
  while (fin > debut && !permis.contains(texte.at(fin - 1))) --fin;
  // "#Dupont*Jean!" has 13 characters: debut stops at 1 and fin at 12, which leaves "Dupont*Jean",
  // and the loop makes it "Dupont Jean". Without any allowed character the two meet and the result
  // is empty.
  QString resultat = texte.mid(debut, fin - debut);
  for (QChar& c : resultat)
    if (!permis.contains(c)) c = u' ';
  return resultat;
}

QString PrefixerTelephone(const QString& numero) {
  // An empty number stays empty: the field is cleared, never "()".
  if (numero.trimmed().isEmpty()) return {};
  // "0102" becomes "()0102"; "(33)1" stays. A number already prefixed holds a ")", so a second
  // call changes nothing.
  return numero.contains(u')') ? numero : QStringLiteral("()") + numero;
}

ResultatExportContacts ExporterContactsOutlook(Base& base, PasserelleOutlook& outlook, const QString& login,
                                               const QDateTime& depuis) {
  // A new object for each call: nothing read from Outlook in one run is reused in the next.
  return Export(base, outlook).Executer(login, depuis);
}

void SyncContactOutlook() {
  // The run yields to the window between contacts: a second start (the
  // timer, a click) while it runs is refused.
  if (ExportEnCours()) return;
  // From here on the function must reach its last line: a return in between would leave the flag
  // set and refuse all later starts.
  ExportEnCours() = true;
  const QDateTime debut = Horloge::Maintenant();
  PasserelleOutlook& outlook = Outlook::PasserelleOutlookCourante();
  // Stays so when Outlook does not open or the base is missing, and the recorded date is then not
  // moved.
  ResultatExportContacts resultat = ResultatExportContacts::Interrompu;
  if (const Outlook::ErreurAutomation erreur = outlook.Ouvrir()) {
    Logs::LogErreur(QStringLiteral("SyncContactOutlook"), erreur.numero, erreur.description);
    // Only an unreachable Outlook is shown to the user; other opening errors go to the log alone.
    if (erreur.injoignable) AfficherMessage(QStringLiteral("Outlook n'est pas joignable"), 0);
  } else if (const std::shared_ptr<Base> base = OuvrirBase()) {
    resultat = ExporterContactsOutlook(*base, outlook, Principale::Utilisateur(), Contexte::Parametres().lastSyncContMSO);
  }
  // The run's start: a company changed while it ran is visited next time.
  if (resultat == ResultatExportContacts::Termine) {
    Contexte::Parametres().lastSyncContMSO = debut;
    EnregistrerParametres();
  }
  // Reached after a failure as well as a success, so the connection is closed and the status line
  // emptied either way.
  FermerConnexion();
  Statut(QString());
  ExportEnCours() = false;
}
