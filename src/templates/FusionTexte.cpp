/*
 * Fills the #token# fields of a template with the user's own details, a contact, an appointment, a
 * financial document, a company and its staff. One Fusion object holds the text, and each step
 * replaces the tokens it knows, so the order of steps decides which source wins when two could
 * fill the same token. Contact may change m_societe, which the later steps use to find their rows.
 * If the finance step leads the user to create a document, the first steps run again on the text
 * as it then stands. Values come from open screens where those are loaded, otherwise from the
 * database.
 */
#include "templates/FusionTexte.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Formats.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"
#include "events/ModEvenements.h"
#include "core/ModTelephone.h"
#include "templates/SourcesFusion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <QThread>
#include <QUrl>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBr = QStringLiteral("<br>");
// A non-breaking space stands in for an empty value so that a table cell in the HTML keeps some
// content.
const QString kEspace = QStringLiteral("&nbsp;");
const QString kQuestionFinance =
    QStringLiteral("Ce modèle fait référence à un élément financier. Souhaitez-vous en créer un pour ce contact ?");

using SourcesFusion::EstMontantEditeur;
using SourcesFusion::TexteValeur;

class Fusion {
 public:
  Fusion(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance, ModeTexte mode)
      : m_texte(texte), m_numSoc(numSoc), m_numContact(numContact), m_numFinance(numFinance), m_mode(mode) {}

  QString Executer() {
    while (true) {
      // Each pass begins with the caller's company; Contact replaces it with the company of the
      // contact's row when it reads one.
      m_societe = m_numSoc;
      DonneesPropres();
      Remplacer(QStringLiteral("#datelong#"), Formats::Date(Horloge::Aujourdhui(), QStringLiteral("dd mmmm yyyy")),
                Qt::CaseInsensitive);
      Contact();
      RendezVous();
      // An open financial document takes precedence over the database. Without one, the Finance
      // table is read only if the text mentions a total.
      if (Contexte::Finance().Charge()) {
        FinanceEditeur();
      } else if (Contient(QStringLiteral("TotalHT")) || Contient(QStringLiteral("TotalTTC"))) {
        if (!FinanceBase()) continue;  // a document was created: start over on the text so far
      }
      break;
    }
    Societe();
    Services();
    Remplacer(QStringLiteral("#-SautDePage-#"), QStringLiteral("<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>"));
    const QString aujourdhui = Formats::Date(Horloge::Aujourdhui(), QStringLiteral("DD MMMM YYYY"));
    Remplacer(QStringLiteral("#date#"), aujourdhui);
    // RendezVous has already filled this token when it found an appointment, so today's date only
    // reaches a #JourJ# that was left over.
    Remplacer(QStringLiteral("#JourJ#"), aujourdhui);
    if (m_texte.startsWith(u"%PDF")) {
      m_texte.remove(QStringLiteral("&nbsp"));
      m_texte.replace(kBr, QStringLiteral(" - "));
    }
    return m_texte;
  }

 private:
  // --- replacement -------------------------------------------------------

  // The tokens of the text, in lower case: every stretch from one hash sign
  // to the next. Read again when a replacement may have added one.
  bool Present(const QString& jeton) {
    if (m_jetonsPerimes) {
      m_jetons.clear();
      // Each hash both closes one stretch and opens the next: "#nom# et #cp#" gives "#nom#", "# et
      // #" and "#cp#". The stray middle entry is harmless, since lookups ask for whole tokens.
      // Stretches of more than 120 characters up to the closing hash are not stored, which keeps
      // long runs of text out of the set.
      qsizetype precedent = m_texte.indexOf(u'#');
      while (precedent >= 0) {
        const qsizetype suivant = m_texte.indexOf(u'#', precedent + 1);
        if (suivant < 0) break;
        if (suivant - precedent <= 120) m_jetons.insert(m_texte.mid(precedent, suivant - precedent + 1).toLower());
        precedent = suivant;
      }
      m_jetonsPerimes = false;
    }
    return m_jetons.contains(jeton.toLower());
  }

  // For a token between hashes, the set lookup avoids scanning the whole text for each of the many
  // database columns. That lookup ignores case, so it only rules tokens out; casse decides in the
  // replacement itself. Search texts without both hashes, such as ">0<" or "Remise", are looked
  // for directly in the text.
  void Remplacer(const QString& jeton, const QString& valeur, Qt::CaseSensitivity casse = Qt::CaseSensitive) {
    if (jeton.startsWith(u'#') && jeton.endsWith(u'#') && jeton.size() > 1) {
      if (!Present(jeton)) return;
    } else if (!m_texte.contains(jeton, casse)) {
      return;
    }
    m_texte.replace(jeton, valeur, casse);
    // A token the replacement removed only costs a useless search later; one
    // the value brought in must be seen by the later replacements.
    if (valeur.contains(u'#')) m_jetonsPerimes = true;
  }

  bool Contient(const QString& texte, Qt::CaseSensitivity casse = Qt::CaseSensitive) const {
    return m_texte.contains(texte, casse);
  }

  // A value read from the database or a screen, as the text takes it.
  QString Donnee(const QString& valeur) const { return m_mode == ModeTexte::Html ? valeur.toHtmlEscaped() : valeur; }
  // Escaping comes before the line breaks, otherwise the <br> added here would be escaped too. In
  // HTML mode "A & B", CR LF, "C" becomes "A &amp; B<br>C". A lone line feed is left as it is.
  QString DonneeLignes(const QString& valeur) const {
    QString texte = Donnee(valeur);
    texte.replace(kCrLf, kBr);
    return texte;
  }

  // Opens the database on first need and shares the connection between the steps. A failed opening
  // is not remembered, so the next step tries again; callers must handle a null result.
  std::shared_ptr<Base> Connexion() {
    if (!m_base) m_base = OuvrirBase();
    return m_base;
  }

  // --- sources ---------------------------------------------------------

  static const SocieteAffichee& Carte() { return Contexte::Societe(); }
  qint64 NumCarte() const { return Carte().Num(); }
  // The company whose appointment, financial document and block the text
  // shows: the merged company, else the one the card shows.
  qint64 SocieteDesDonnees() const { return m_societe > 0 ? m_societe : NumCarte(); }

  // --- steps -----------------------------------------------------------

  void DonneesPropres() {
    const QString utilisateur = Principale::Utilisateur();
    const EtatParametres& moi = Contexte::Parametres();
    // The user name stands in only when both first and last name are empty. With just a first name
    // set, #monnom# becomes empty.
    Remplacer(QStringLiteral("#monnom#"),
              Donnee(moi.monPrenom.isEmpty() && moi.monNom.isEmpty() ? utilisateur : moi.monNom));
    Remplacer(QStringLiteral("#monprenom#"), Donnee(moi.monPrenom));
    QString signature = Principale::Texte(QStringLiteral("MaSignature"));
    // The signature does not go through Donnee, so markup it contains stays markup; only its CR LF
    // line ends are converted.
    signature.replace(kCrLf, kBr);
    Remplacer(QStringLiteral("#masignature#"), signature);
    const struct {
      const char* jeton;
      const char* reglage;
    } reglages[] = {{"#masociete#", "RaisonSociale"}, {"#monadresse1#", "Adresse1"}, {"#monadresse2#", "Adresse2"},
                    {"#moncp#", "CP"},                {"#maville#", "Ville"},        {"#monemail#", "MonEmail"},
                    {"#monsiret#", "Siret"},          {"#monnaf#", "Naf"},           {"#montelephone#", "Telephone"},
                    {"#monfax#", "Fax"},              {"#Detail#", "Detail"},        {"#rib#", "Rib"}};
    // The match is case-sensitive: "#Detail#" takes the user's setting here, while "#detail#" is
    // left for later steps that read a column of that name.
    for (const auto& r : reglages)
      Remplacer(QString::fromLatin1(r.jeton), Donnee(Principale::Texte(QString::fromLatin1(r.reglage))));
  }

  // Runs only if the text asks for a name, a first name or a company name; otherwise m_societe
  // keeps the caller's number. Columns of the contact's row are replaced first, then the tokens
  // computed from it, and last the fallbacks for tokens still present.
  void Contact() {
    if (!Contient(QStringLiteral("#nom#")) && !Contient(QStringLiteral("#Nom#")) && !Contient(QStringLiteral("#prenom#")) &&
        !Contient(QStringLiteral("#raisonsociale#"), Qt::CaseInsensitive))
      return;
    QString nom;
    if (m_numContact >= 0) {
      if (const std::shared_ptr<Base> base = Connexion()) {
        Enregistrements contact =
            base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Contacts WHERE Num = ?"), {m_numContact});
        if (contact.EstOuvert() && !contact.EstFin()) {
          for (int i = 0; i < contact.NombreChamps(); ++i) {
            // When TexteValeur gives nothing, the token stays in the text and a later step or
            // fallback can still fill it.
            if (const std::optional<QString> valeur = TexteValeur(contact.Champ(i)))
              Remplacer(u'#' + contact.NomChamp(i).toLower() + u'#', DonneeLignes(*valeur), Qt::CaseInsensitive);
          }
          nom = contact.Texte(QStringLiteral("Nom"));
          const QString prenom = contact.Texte(QStringLiteral("Prenom"));
          const QString remarques = contact.Texte(QStringLiteral("Remarques"));
          QString civilite;
          // The title is the part of Remarques before its first semicolon, so "Dr;suite" gives
          // "Dr". Without a semicolon it is derived from the first name, and an empty first name
          // gives "M.".
          if (remarques.contains(u';')) civilite = remarques.section(u';', 0, 0);
          else civilite = !prenom.isEmpty() && TraitementChaines::EstPrenomFeminin(prenom) ? QStringLiteral("Mme")
                                                                                          : QStringLiteral("M.");
          const QString titreLong = TraitementChaines::DevelopperTitre(civilite);
          Remplacer(QStringLiteral("#titre#"), Donnee(titreLong));
          Remplacer(QStringLiteral("#Prénom#"), Donnee(prenom));
          Remplacer(QStringLiteral("#titrecourt#"), Donnee(civilite));
          Remplacer(QStringLiteral("#titrelong#"), Donnee(titreLong));
          const QString email = contact.Texte(QStringLiteral("Email"));
          // The address is percent-encoded for the link target, keeping the listed characters
          // readable, while the visible text of the link is escaped by Donnee.
          const QString adresse = QString::fromLatin1(QUrl::toPercentEncoding(email, "@.+-_~"));
          Remplacer(QStringLiteral("#mailto#"),
                    QStringLiteral("<A HREF=\"mailto:") + adresse + QStringLiteral("\">") + Donnee(email) +
                        QStringLiteral("</A>"));
          // From here on the appointment, finance, company and staff steps work for the contact's
          // own company, whatever number the caller passed.
          m_societe = qint32(contact.Entier(QStringLiteral("NumSoc")));
          contact.Fermer();
        }
      }
    }
    // Reached with or without a contact. The tokens filled above are already gone, so these calls
    // only affect what is left: without a contact the names become empty and the titles "Madame,
    // Monsieur".
    Remplacer(QStringLiteral("#nommaj#"), Donnee(nom.toUpper()));
    Remplacer(QStringLiteral("#nom#"), QString());
    Remplacer(QStringLiteral("#prenom#"), QString());
    Remplacer(QStringLiteral("#titre#"), QStringLiteral("Madame, Monsieur"));
    Remplacer(QStringLiteral("#titrelong#"), QStringLiteral("Madame, Monsieur"));
  }

  void RendezVous() {
    if (!Contient(QStringLiteral("#dateevenement#"), Qt::CaseInsensitive) &&
        !Contient(QStringLiteral("#jourj#"), Qt::CaseInsensitive))
      return;
    const auto remplacer = [this](const QString& jeton, const QString& valeur) {
      Remplacer(jeton, valeur, Qt::CaseInsensitive);
    };
    // The action open on screen wins over stored events, and this branch needs neither a company
    // nor the database.
    if (const ActionEditee& action = Contexte::Action(); action.Charge()) {
      const QString jour = action.JourJ();
      const QString heure = action.Heure();
      remplacer(QStringLiteral("#JourJ#"), Donnee(jour));
      remplacer(QStringLiteral("#Heure#"), Donnee(heure));
      remplacer(QStringLiteral("#DateEvenement#"), Donnee(jour + QStringLiteral(" à ") + heure));
      remplacer(QStringLiteral("#TypedAction#"), Donnee(action.TypedAction()));
      remplacer(QStringLiteral("#TexteAction#"), Donnee(action.TexteAction()));
      return;
    }
    const qint64 societe = SocieteDesDonnees();
    if (societe <= 0) return;
    const std::shared_ptr<Base> base = Connexion();
    if (!base) return;
    // Takes the company's event with the highest number among those dated later than their
    // creation, which leaves out events recorded at or after the moment they happened.
    Enregistrements evenement = base->OuvrirEnregistrements(
        QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? AND DateCreationEvt < DateEvenement "
                       "ORDER BY Num DESC LIMIT 1"),
        {societe});
    if (!evenement.EstOuvert()) return;
    // Without such an event the current day and time are used and the type is blanked.
    if (evenement.EstFin()) {
      const QDateTime maintenant = Horloge::Maintenant();
      remplacer(QStringLiteral("#JourJ#"), maintenant.date().toString(QStringLiteral("dd/MM/yyyy")));
      remplacer(QStringLiteral("#Heure#"), maintenant.time().toString(QStringLiteral("HH:mm:ss")));
      remplacer(QStringLiteral("#TypedAction#"), QString());
      return;
    }
    for (int i = 0; i < evenement.NombreChamps(); ++i) {
      if (const std::optional<QString> valeur = TexteValeur(evenement.Champ(i)))
        remplacer(u'#' + evenement.NomChamp(i) + u'#', Donnee(*valeur));
    }
    const QString date = Formats::TexteDateJet(evenement.Texte(QStringLiteral("DateEvenement")));
    // The text is cut by position: characters 0 to 9 are the day and 11 to 15 the hour and
    // minutes. A change in the layout returned by TexteDateJet would shift both.
    remplacer(QStringLiteral("#JourJ#"), Donnee(date.left(10)));
    remplacer(QStringLiteral("#Heure#"), Donnee(date.mid(11, 5)));
    remplacer(QStringLiteral("#TypedAction#"), Donnee(TypeEvenement(evenement.Texte(QStringLiteral("Detail")))));
    evenement.Fermer();
  }

  void FinanceEditeur() {
    const DocumentFinanceAffiche& editeur = Contexte::Finance();
    const QString devise = editeur.Devise();
    const QString suffixe = devise.isEmpty() ? QString() : u' ' + devise;
    const double remise = TraitementChaines::ValeurEnTete(editeur.Remise());
    // Done before the loop so that the percentage with its sign wins over a control that has the
    // same name.
    if (remise > 0)
      Remplacer(QStringLiteral("#Pourcentage#"),
                Donnee(editeur.Pourcentage()) + QStringLiteral(" %"));
    for (const ChampAffiche& controle : editeur.Champs()) {
      QString valeur = kEspace + DonneeLignes(controle.texte);
      // The currency goes only after amount fields that hold text: "120,00" with the currency
      // "EUR" gives "&nbsp;120,00 EUR", and an empty amount stays a lone space.
      if (EstMontantEditeur(controle.nom) && !controle.texte.isEmpty() && !suffixe.isEmpty())
        valeur += Donnee(suffixe);
      Remplacer(u'#' + controle.nom + u'#', valeur, Qt::CaseInsensitive);
    }
    if (remise == 0 && (Contient(QStringLiteral("TotalHT")) || Contient(QStringLiteral("TTC"))))
      MotsRemise(kEspace);
  }

  // The words of a discount that is not there.
  void MotsRemise(const QString& par) {
    if (Contient(QStringLiteral("Remise exceptionnelle"))) {
      Remplacer(QStringLiteral("Remise exceptionnelle"), par);
    } else if (par == kEspace) {
      Remplacer(QStringLiteral("exceptionnelle"), par);
      Remplacer(QStringLiteral("Remise"), par);
    }
  }

  QString Montant(double valeur, const QString& prefixe = QString()) const {
    return SourcesFusion::Montant(valeur, prefixe);
  }

  // False when a document was just created: the merge starts over.
  bool FinanceBase() {
    const std::shared_ptr<Base> base = Connexion();
    if (!base) return true;
    const qint64 societe = SocieteDesDonnees();
    // A positive m_numFinance names the document to use. Otherwise the company's latest one is
    // taken, the higher number deciding between equal creation dates.
    Enregistrements ligne =
        m_numFinance > 0
            ? base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Finance WHERE Num = ?"), {m_numFinance})
            : base->OuvrirEnregistrements(
                  QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ? ORDER BY DateCreation DESC, Num DESC LIMIT 1"),
                  {societe});
    if (!ligne.EstOuvert()) return true;
    // The result is inverted: ProposerDocument returns true when a document was created, and this
    // method must then return false to restart the merge.
    if (ligne.EstFin()) return !ProposerDocument(*base, societe);
    const QString devise = ligne.Texte(QStringLiteral("Devise"));
    const QString suffixe = devise.isEmpty() ? QString() : Donnee(u' ' + devise);
    // The first two columns are not offered as tokens, so this loop depends on the column order of
    // the Finance table.
    for (int i = 2; i < ligne.NombreChamps(); ++i) {
      const QString colonne = ligne.NomChamp(i);
      const QString minuscule = u'#' + colonne.toLower() + u'#';
      const QVariant valeur = ligne.Champ(i);
      if (Schema::EstColonneMonetaire(QStringLiteral("Finance"), colonne)) {
        const double montant = valeur.isNull() ? 0 : valeur.toDouble();
        // A null, zero or negative amount shows as a blank. Once this line has replaced the token,
        // the general replacement below finds nothing left to do for the column.
        Remplacer(minuscule, montant > 0 ? Montant(montant, QStringLiteral("# ##")) : kEspace, Qt::CaseInsensitive);
      }
      if (const std::optional<QString> texte = TexteValeur(valeur))
        Remplacer(minuscule, DonneeLignes(*texte) + kEspace, Qt::CaseInsensitive);
      // Blanks a token written exactly like the column for which TexteValeur gave no text.
      Remplacer(u'#' + colonne + u'#', kEspace);
    }
    const double remise = ligne.Reel(QStringLiteral("Remise"));
    if (remise == 0) MotsRemise(QStringLiteral(" "));
    Remplacer(QStringLiteral("#Remise#"), Formats::Nombre(remise, QStringLiteral("0.00")));
    Remplacer(QStringLiteral("#Pourcentage#"), QStringLiteral(" "));
    LignesFinance(ligne, suffixe);
    // Blanks table cells whose whole content is zero. The angle brackets on both sides are part of
    // the search, so "<td>0</td>" is emptied while "<td>10</td>" is kept. It must come after the
    // values have been put in.
    for (const char* cellule : {">0<", ">0&nbsp;<", ">&nbsp;0<", ">&nbsp;0&nbsp;<", ">0,00<", ">&nbsp;0,00<"})
      Remplacer(QString::fromLatin1(cellule), QStringLiteral(">&nbsp;<"));
    Remplacer(QStringLiteral("#Reference#"), Donnee(ligne.Texte(QStringLiteral("Reference"))));
    if (Present(QStringLiteral("#PUHT6#")) && Contient(QStringLiteral("#PUHT6#"))) {
      for (const char* nom : {"Article", "Quantite", "Montant", "PUHT", "TVA", "TTC"}) {
        for (int k : {6, 7}) Remplacer(QStringLiteral("#%1%2#").arg(QString::fromLatin1(nom)).arg(k), QStringLiteral("-"));
      }
    }
    // Must follow LignesFinance, which needs these tokens for the known lines; only the leftovers
    // are blanked.
    for (int i = 1; i <= 7; ++i) {
      Remplacer(QStringLiteral("#TTC%1#").arg(i), kEspace);
      Remplacer(QStringLiteral("#PUHT%1#").arg(i), kEspace);
    }
    // Company 42 and document 7 give "42-7".
    Remplacer(QStringLiteral("#Ref#"), QStringLiteral("%1-%2").arg(societe).arg(ligne.Entier(QStringLiteral("Num"))));
    // The check beforehand saves a query for the company when the text does not ask for the block.
    if (Present(QStringLiteral("#Soc#"))) Remplacer(QStringLiteral("#Soc#"), BlocSociete(*base, societe));
    ligne.Fermer();
    return true;
  }

  // #TVA#, then each line's amount without and with tax. A line whose price
  // or quantity is missing keeps its tokens.
  void LignesFinance(const Enregistrements& ligne, const QString& suffixe) {
    double tva = 0;
    struct Ligne {
      bool connue;
      double ht;
      double taux;
    };
    QList<Ligne> lignes;
    for (int k = 1; k <= 9; ++k) {
      const QString n = QString::number(k);
      const int iMontant = ligne.IndexChamp(QStringLiteral("Montant") + n);
      const int iQuantite = ligne.IndexChamp(QStringLiteral("Quantite") + n);
      const int iTaux = ligne.IndexChamp(QStringLiteral("TVA") + n);
      // A line counts only if both columns exist and neither value is null. An unknown line adds
      // nothing to the tax total.
      const bool connue = iMontant >= 0 && iQuantite >= 0 && !ligne.Champ(iMontant).isNull() &&
                          !ligne.Champ(iQuantite).isNull();
      const double ht = connue ? ligne.Champ(iMontant).toDouble() * ligne.Champ(iQuantite).toDouble() : 0;
      const double taux = iTaux >= 0 ? ligne.Champ(iTaux).toDouble() : 0;
      // A price of 50, a quantity of 3 and a rate of 20 give 150 before tax, 30 of tax and 180
      // with tax. #PUHTn# therefore shows the line's total, not the price of one unit.
      tva += ht * taux / 100;
      lignes.append({connue, ht, taux});
    }
    Remplacer(QStringLiteral("#TVA#"), Montant(tva) + suffixe);
    for (int k = 1; k <= 9; ++k) {
      if (lignes.at(k - 1).connue) Remplacer(QStringLiteral("#PUHT%1#").arg(k), Montant(lignes.at(k - 1).ht) + suffixe);
    }
    for (int k = 1; k <= 9; ++k) {
      const Ligne& l = lignes.at(k - 1);
      if (l.connue) Remplacer(QStringLiteral("#TTC%1#").arg(k), Montant(l.ht + l.taux / 100 * l.ht) + suffixe);
    }
  }

  // Name, address lines and town of the company, from the card when it shows
  // that company, else from its row.
  QString BlocSociete(Base& base, qint64 societe) {
    QStringList champs{QStringLiteral("RaisonSociale"), QStringLiteral("Adresse1"), QStringLiteral("Adresse2"),
                       QStringLiteral("CP"), QStringLiteral("Ville")};
    QStringList valeurs;
    if (NumCarte() == societe && societe > 0) {
      for (const QString& champ : champs) valeurs << Carte().Texte(champ);
    } else {
      Enregistrements ligne = base.OuvrirEnregistrements(
          QStringLiteral("SELECT RaisonSociale, Adresse1, Adresse2, CP, Ville FROM Societes WHERE Num = ?"), {societe});
      for (const QString& champ : champs) valeurs << (ligne.EstFin() ? QString() : ligne.Texte(champ));
      ligne.Fermer();
    }
    for (QString& valeur : valeurs) valeur = Donnee(valeur);
    // The layout is fixed: an empty address line still keeps its <br>, so the block has four lines
    // whatever the data.
    return valeurs.at(0) + kBr + valeurs.at(1) + kBr + valeurs.at(2) + kBr + valeurs.at(3) + u' ' + valeurs.at(4);
  }

  // Step of a template that needs a financial document the company has
  // none of. True when the user created one.
  bool ProposerDocument(Base& base, qint64 societe) {
    const ModeleEdite& editeur = Contexte::Modele();
    // The question is asked only while the template editor is loaded, because the kind of document
    // comes from the template edited there.
    if (!editeur.Charge()) return false;
    const bool facture = SourcesFusion::ModeleFacture(editeur.Modele());
    const QString condition = SourcesFusion::ConditionTypeDocument(facture);
    const auto existe = [&](const QString& filtre) {
      return base.Valeur(QStringLiteral("SELECT count(*) FROM Finance WHERE NumSoc = ?") + filtre, {societe}).valeur.toInt() > 0;
    };
    // A company that already has a financial document of whatever kind is not asked. The filter is
    // joined into the SQL text, so it must be a fixed condition; the company number is bound as a
    // parameter.
    if (existe(QStringLiteral(" AND ") + condition) || existe(QString())) return false;
    if (AfficherMessage(kQuestionFinance, 4) != Reponse::Oui) return false;
    return SourcesFusion::OuvrirEditeurFinanceEtAttendre(NomSociete(base, societe));
  }

  QString NomSociete(Base& base, qint64 societe) {
    if (NumCarte() == societe) return Carte().RaisonSociale();
    return base.Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {societe}).valeur.toString();
  }

  void Societe() {
    // The matches are case-sensitive, and "#free" has no closing hash so that tokens merely
    // beginning with it also start this step.
    static const QStringList declencheurs{QStringLiteral("#raisonsociale#"), QStringLiteral("#RaisonSociale#"),
                                          QStringLiteral("#adresse1#"),      QStringLiteral("#siret#"),
                                          QStringLiteral("#free"),           QStringLiteral("#Adresse1#")};
    if (std::none_of(declencheurs.begin(), declencheurs.end(), [this](const QString& d) { return Contient(d); })) return;
    // The card on screen is used only if it shows the company being merged; otherwise the
    // company's row is read from the database.
    if (Carte().Charge() && NumCarte() == m_societe && !Carte().Texte(QStringLiteral("Num")).isEmpty()) {
      const SocieteAffichee& carte = Carte();
      for (const ChampAffiche& controle : carte.Champs())
        Remplacer(u'#' + controle.nom + u'#', DonneeLignes(controle.texte), Qt::CaseInsensitive);
      Remplacer(QStringLiteral("#telephonedest#"),
                Donnee(FormaterNumero(carte.Texte(QStringLiteral("Telephone")), 0)));
      Remplacer(QStringLiteral("#naf#"), Donnee(carte.Texte(QStringLiteral("APE"))));
      return;
    }
    if (m_societe < 0) return;
    const std::shared_ptr<Base> base = Connexion();
    if (!base) return;
    Enregistrements ligne = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {m_societe});
    if (!ligne.EstOuvert() || ligne.EstFin()) return;
    for (int i = 0; i < ligne.NombreChamps(); ++i) {
      const std::optional<QString> valeur = TexteValeur(ligne.Champ(i));
      if (!valeur) continue;
      const QString colonne = ligne.NomChamp(i);
      // Two spellings are served, all lower case and exactly as the column is named. Other
      // spellings stay in the text.
      Remplacer(u'#' + colonne.toLower() + u'#', Donnee(*valeur));
      Remplacer(u'#' + colonne + u'#', Donnee(*valeur));
    }
    Remplacer(QStringLiteral("#telephonedest#"), Donnee(FormaterNumero(ligne.Texte(QStringLiteral("Telephone")), 0)));
    Remplacer(QStringLiteral("#naf#"), Donnee(ligne.Texte(QStringLiteral("APE"))));
    ligne.Fermer();
  }

  void Services() {
    if (!Contient(QStringLiteral("#Direction#")) && !Contient(QStringLiteral("#Secretariat#")) &&
        !Contient(QStringLiteral("#Comptabilite#")))
      return;
    const std::shared_ptr<Base> base = Connexion();
    if (!base) return;
    Enregistrements contacts = base->OuvrirEnregistrements(
        QStringLiteral("SELECT Nom, Prenom, Service, Fonction FROM Contacts WHERE NumSoc = ? ORDER BY Num"), {m_societe});
    if (!contacts.EstOuvert() || contacts.EstFin()) return;
    struct Regle {
      QStringList cles;
      const char* service;
    };
    // The rules are tried in order and the first match wins, so their order matters: "DIRECTION
    // COMPTABLE" contains both DIRECT and COMPTA and goes to Direction.
    static const QList<Regle> regles{
        {{QStringLiteral("DG"), QStringLiteral("DIRECT"), QStringLiteral("ASSOCI"), QStringLiteral("PRESIDENT"),
          QStringLiteral("DIRIGEANT")},
         "Direction"},
        {{QStringLiteral("CONSEIL D'ADMINISTRATION"), QStringLiteral("ADMINISTRATEUR"), QStringLiteral("GERANT"),
          QStringLiteral("GENERAL")},
         "Direction"},
        {{QStringLiteral("RH"), QStringLiteral("HUMAIN"), QStringLiteral("RECRUTE")}, "Ressourceshumaines"},
        {{QStringLiteral("ASSISTANT"), QStringLiteral("SECRETA")}, "Secretariat"},
        {{QStringLiteral("DAF"), QStringLiteral("COMPTA"), QStringLiteral("DSI")}, "Comptabilite"},
        {{QStringLiteral("SUPPORT"), QStringLiteral("INFORM"), QStringLiteral("TECHNI")}, "Informatique"},
        {{QStringLiteral("COMMERCIAL"), QStringLiteral("MARK")}, "Commercial"},
        {{QStringLiteral("EXPLOITATION")}, "Exploitation"},
        {{QStringLiteral("ACHAT"), QStringLiteral("APPRO")}, "Approvisionnement"},
    };
    for (; !contacts.EstFin(); contacts.Suivant()) {
      QString cle = contacts.Texte(QStringLiteral("Service")).toUpper();
      // The job title stands in for an empty service. Its É becomes E because the keys have no
      // accents: "Gérant" becomes "GERANT" and matches Direction.
      if (cle.isEmpty()) cle = contacts.Texte(QStringLiteral("Fonction")).toUpper().replace(u'É', u'E');
      for (const Regle& regle : regles) {
        // With neither service nor job title, no key can match, so the contact is put under
        // Exploitation. If a service is given but no rule matches, it keeps its own text as the
        // service name.
        const bool vide = cle.isEmpty() && qstrcmp(regle.service, "Exploitation") == 0;
        if (vide || std::any_of(regle.cles.begin(), regle.cles.end(), [&](const QString& c) { return cle.contains(c); })) {
          cle = QString::fromLatin1(regle.service);
          break;
        }
      }
      const QString prenom = contacts.Texte(QStringLiteral("Prenom"));
      const QString personne = prenom + u' ' + contacts.Texte(QStringLiteral("Nom"));
      // Leaves out contacts whose first name has at most two characters and people the text
      // already names, such as the addressee or a duplicate entry.
      if (prenom.size() <= 2 || m_texte.toLower().contains(personne.toLower())) continue;
      const QString service = TraitementChaines::NomPropre(cle);
      QString colle = service;
      colle.remove(u' ');
      // The token is put back after the name so that the next contact of the same service can be
      // added: "#Direction#" becomes "A<br>#Direction#", then "A<br>B<br>#Direction#". The loop
      // after the contacts removes the last one.
      Remplacer(u'#' + colle + u'#', Donnee(personne) + kBr + u'#' + service + u'#');
    }
    contacts.Fermer();
    for (const char* jeton : {"#Direction#", "#Secretariat#", "#Comptabilite#", "#Informatique#", "#Ressourceshumaines#",
                              "#Commercial#", "#Juridique#", "#Exploitation#", "#Approvisionnement#"})
      Remplacer(QString::fromLatin1(jeton), QString());
  }

  QString m_texte;
  const qint32 m_numSoc;
  // Negative when no contact is given; Contact then goes straight to its fallbacks.
  const qint32 m_numContact;
  const qint32 m_numFinance;
  const ModeTexte m_mode;
  // The company being merged: m_numSoc at the start of each pass, then possibly the contact's
  // company. Zero or less makes SocieteDesDonnees fall back to the company on the card.
  qint64 m_societe = -1;
  std::shared_ptr<Base> m_base;
  // Lower-case tokens from the last scan. It can still list tokens since replaced, so finding one
  // here does not prove that it is in the text.
  QSet<QString> m_jetons;
  bool m_jetonsPerimes = true;
};

}  // namespace

// Each call builds its own Fusion, so no token set or connection is carried over from one merge to
// the next.
QString RemplacerChamps(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance, ModeTexte mode) {
  return Fusion(texte, numSoc, numContact, numFinance, mode).Executer();
}
