/*
 * Turns rows of the message store and journal notes into one flat, ordered list of tree nodes,
 * each parent standing before its children. Construire runs a builder that is used once: folders
 * first, then received messages, sent-mail notes, calls, and last the markers of empty folders.
 * Nodes of the first four kinds pass through one Ajouter, whose key set and child counts decide
 * what is kept and which folders get a marker. A failure while stepping through the received
 * messages ends the build early. CompterNonLus works later, on the tree widget filled from such
 * nodes.
 */
#include "mail/ListeMessagerie.h"

#include "core/Arbres.h"
#include "core/Base.h"
#include "core/Formats.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <QHash>
#include <QSet>
#include <QTreeWidget>

namespace Messagerie {

namespace {

// A run of at least four underscores before a caption is what LignesRepliees takes for a rule line
// and shortens to fit the view.
const QString kSeparateur = QStringLiteral("_____________________________________");
const QString kMarqueur = QStringLiteral("Aucun message...");
const QString kOnzeBlancs = QString(11, u' ');
const QString kDixBlancs = QString(10, u' ');

// A stored date "YYYY-MM-DD HH:MM:SS" as a date and time.
QDateTime LireDate(const QString& stocke) {
  // Cuts a number out at a fixed place: from "2024-12-27 14:05:09", (5, 2) gives 12. A piece that
  // is no number gives 0, and a month or day of 0 makes the date invalid.
  const auto nombre = [&stocke](int debut, int longueur) { return QStringView(stocke).mid(debut, longueur).toInt(); };
  // Under 19 characters the time is not complete, so the text must be a bare date; any other short
  // text gives an invalid QDateTime.
  if (stocke.size() < 19) return QDateTime::fromString(stocke, QStringLiteral("yyyy-MM-dd"));
  return QDateTime(QDate(nombre(0, 4), nombre(5, 2), nombre(8, 2)), QTime(nombre(11, 2), nombre(14, 2), nombre(17, 2)));
}

// "14:05" from "2024-12-27 14:05:09"; empty when the stored text is a date alone.
QString Heure(const QString& stocke) { return stocke.mid(11, 5); }

// A node's text on one line: the tree shows no line breaks.
QString SurUneLigne(QString texte) {
  // The pair goes first, so that one Windows line end leaves one blank and not two.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  texte.replace(u'\r', u' ');
  texte.replace(u'\n', u' ');
  return texte;
}

// The first characters of a text; a longer one ends in "…" within them
// (the whole text is the line's hover text).
QString Abreger(const QString& texte, int longueur) {
  // The cut leaves room for the ellipsis: 51 characters with a limit of 50 become 49 plus "…", 50
  // in all.
  return texte.size() <= longueur ? texte : texte.left(longueur - 1) + u'…';
}

// Gathers the nodes of one build. It keeps only a reference to the criteria, which must outlive
// it, and Terminer moves the nodes out, so it comes last and once.
class Constructeur {
 public:
  // The folders go in before any row, which fixes their order and ensures that the parent named by
  // a later node is already in the list.
  explicit Constructeur(const Criteres& criteres) : m_criteres(criteres) {
    for (const Noeud& dossier : Dossiers()) Ajouter(dossier);
  }

  // An interrupted build gets no markers: a folder still empty at that point may have messages
  // that were not reached, and "Aucun message..." would be untrue.
  Liste Terminer(bool interrompue) {
    Liste liste;
    liste.interrompue = interrompue;
    liste.suite = m_suite;
    if (!interrompue) AjouterMarqueurs();
    liste.noeuds = std::move(m_noeuds);
    return liste;
  }

  // False when stepping through the rows failed.
  bool Recus(Base& base) {
    const bool societe = m_criteres.numSoc >= 1;
    // A search or a company's list must go through every row, since a match may be older than the
    // newest 500; only the plain list is cut.
    const bool limitee = !societe && m_criteres.recherche.isEmpty() && !m_criteres.afficherTout;
    const bool avecContenu = !m_criteres.recherche.isEmpty();
    // The columns are read by position further on, so their order matters: 7 is the content's
    // length, 8 the "Appel " test, 9 whether there is a subject or content, 10 the company's name.
    // The content itself, 11, is fetched for a search only.
    QString sql = QStringLiteral(
        "SELECT m.Num, m.DateHeure, m.Sujet, m.Type, m.nomExpediteur, m.Vu, m.ResultatMAJ, length(m.Contenu), "
        "CASE WHEN length(m.Contenu) < 200 THEN instr(m.Contenu, 'Appel ') > 0 ELSE 0 END, coalesce(m.Sujet, '') <> '' OR coalesce(m.Contenu, '') <> '', s.RaisonSociale");
    if (avecContenu) sql += QStringLiteral(", m.Contenu");
    // The NumSoc >= 1 test belongs to the join and not to WHERE: a message without a company stays
    // in the result, with a null name.
    sql += QStringLiteral(" FROM Messages m LEFT JOIN Societes s ON s.Num = m.NumSoc AND m.NumSoc >= 1 WHERE ");
    QVariantList parametres;
    if (societe) {
      sql += QStringLiteral("m.NumSoc = ?");
      parametres << m_criteres.numSoc;
    } else {
      QStringList marques;
      for (const QString& boite : m_criteres.boites) {
        marques << QStringLiteral("?");
        parametres << boite;
      }
      // No mailbox means nothing to query, which is not a failure: the build goes on with the
      // notes and calls.
      if (marques.isEmpty()) return true;
      sql += QStringLiteral("m.EmailDestinataire IN (") + marques.join(u',') + u')';
    }
    // Newest first, so that LIMIT keeps the latest rows and the messages of a day follow each
    // other under one separator.
    sql += QStringLiteral(" ORDER BY m.DateHeure DESC");
    if (limitee) sql += QStringLiteral(" LIMIT ") + QString::number(kLimiteMessages);

    Enregistrements lignes = base.OuvrirEnregistrements(sql, parametres);
    // A query that does not open counts as an empty result; false is kept for a failure between
    // two rows.
    if (!lignes.EstOuvert() || lignes.Erreur().EstErreur()) return true;
    const QString recherche = m_criteres.recherche.toLower();
    // Date and subject of the last listed message. A following row with the same pair is taken for
    // a repeat and skipped; a row that was filtered out does not change it.
    QString dernierePaire;
    QString dernierJour;
    int n = 0;
    while (!lignes.EstFin()) {
      const QString dateHeure = lignes.Texte(1);
      const QString sujet = lignes.Texte(2);
      const QString paire = dateHeure + sujet;
      bool listee = paire != dernierePaire;
      if (listee) {
        // Without a search, a row with neither subject nor content is dropped. With one, the
        // subject and content joined must hold the searched text, whatever the case.
        if (recherche.isEmpty()) listee = lignes.Champ(9).toLongLong() != 0;
        else listee = (sujet + lignes.Texte(11)).toLower().contains(recherche);
      }
      if (listee) {
        const QString jour = dateHeure.left(10);
        // Reached by listed messages only, so a day whose rows were all filtered out gets no
        // separator.
        if (jour != dernierJour) {
          AjouterSeparateurs(dateHeure);
          dernierJour = jour;
        }
        AjouterMessage(lignes, dateHeure, sujet);
        dernierePaire = paire;
      }
      // Counts the rows read, listed or not, because the comparison with the limit below is about
      // what the query gave.
      ++n;
      lignes.Suivant();
      if (lignes.Erreur().EstErreur()) return false;
    }
    // Exactly 500 rows in the store also bring up the "Suite" line, as nothing tells them from a
    // longer list that was cut.
    m_suite = limitee && n == kLimiteMessages;
    if (m_suite) Ajouter({kMessagesRecus, kSuite, QStringLiteral("Afficher la suite ..."), 0, kCouleurSeparateur});
    return true;
  }

  // Two sibling lines for each sent-mail note of the last 31 days: time and recipient, then the
  // start of the detail. The day and time shown come from DateCreationEvt, whereas Notes selects
  // and sorts by DateEvenement.
  void Envoyes(Base& base) {
    Enregistrements lignes = Notes(base, QStringLiteral("SELECT e.Num, e.DateCreationEvt, e.Detail"), 31,
                                   QStringLiteral("Envoi E-mail%"));
    QString dernierJour;
    while (lignes.EstOuvert() && !lignes.Erreur().EstErreur() && !lignes.EstFin()) {
      const QString num = QString::number(lignes.Entier(QStringLiteral("Num")));
      const QString creation = lignes.Texte(1);
      const QString detail = lignes.Texte(2);
      const QDateTime date = LireDate(creation);
      if (creation.left(10) != dernierJour) {
        dernierJour = creation.left(10);
        Ajouter({kEnvoyes, QStringLiteral("su") + Formats::TexteDateJet(creation),
                 kSeparateur + Formats::Date(date.date(), QStringLiteral("dd mmm")), 0, kCouleurSeparateur});
      }
      Ajouter({kEnvoyes, u'e' + num,
               SurUneLigne(Formats::Date(date, QStringLiteral("dd mmm hh:mm")) + u' ' + DestinataireEnvoi(detail)),
               kImageMail});
      Ajouter({kEnvoyes, u'e' + num + QStringLiteral("det"), SurUneLigne(kDixBlancs + detail.left(50)), 0,
               kCouleurDetail});
      lignes.Suivant();
    }
  }

  // Same pattern as Envoyes over five days, but with DateEvenement as the date shown and the
  // company's name in place of the recipient.
  void Appels(Base& base) {
    Enregistrements lignes =
        Notes(base, QStringLiteral("SELECT e.Num, e.DateEvenement, e.Detail, s.RaisonSociale"), 5,
              QStringLiteral("Appel téléphonique vers%"));
    QString dernierJour;
    while (lignes.EstOuvert() && !lignes.Erreur().EstErreur() && !lignes.EstFin()) {
      const QString num = QString::number(lignes.Entier(QStringLiteral("Num")));
      const QString date = lignes.Texte(1);
      if (date.left(10) != dernierJour) {
        dernierJour = date.left(10);
        Ajouter({kAppelsEmis, QStringLiteral("sv") + Formats::TexteDateJet(date),
                 kSeparateur + Formats::Date(LireDate(date).date(), QStringLiteral("dd mmm")), 0, kCouleurSeparateur});
      }
      // Calls and sent mails share the "e" prefix without clashing: a detail cannot begin with
      // both searched texts, so a note appears in one of the two folders.
      Ajouter({kAppelsEmis, u'e' + num, SurUneLigne(Heure(date) + u' ' + lignes.Texte(3)), kImageAppel});
      Ajouter({kAppelsEmis, u'e' + num + QStringLiteral("det"), SurUneLigne(kDixBlancs + lignes.Texte(2).left(70)), 0,
               kCouleurDetail});
      lignes.Suivant();
    }
  }

 private:
  // The journal notes of the last jours days up to tomorrow, of the user or
  // of the company.
  Enregistrements Notes(Base& base, const QString& colonnes, int jours, const QString& motif) {
    // The caller's columns begin the statement and may use the aliases e and s. Parameters are
    // bound by position: the two dates, then the company or user, then the pattern.
    QString sql = colonnes +
                  QStringLiteral(" FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc AND e.NumSoc >= 1 "
                                 "WHERE e.DateEvenement > ? AND e.DateEvenement < ? AND ");
    QVariantList parametres{Horloge::TexteBase(m_criteres.maintenant.addDays(-jours)),
                            Horloge::TexteBase(m_criteres.maintenant.addDays(1))};
    if (m_criteres.numSoc >= 1) {
      sql += QStringLiteral("e.NumSoc = ?");
      parametres << m_criteres.numSoc;
    } else {
      sql += QStringLiteral("e.Utilisateur = ?");
      parametres << m_criteres.utilisateur;
    }
    sql += QStringLiteral(" AND e.Detail LIKE ? ORDER BY e.DateEvenement DESC");
    parametres << motif;
    return base.OuvrirEnregistrements(sql, parametres);
  }

  // A day is marked in all four folders, wherever its messages go. The prefixes differ because
  // Ajouter would refuse a second node with the same key.
  void AjouterSeparateurs(const QString& dateHeure) {
    const QString texte = kSeparateur + Formats::Date(LireDate(dateHeure).date(), QStringLiteral("dd mmm"));
    const QString date = Formats::TexteDateJet(dateHeure);
    Ajouter({kMessagesRecus, QStringLiteral("sa") + date, texte, 0, kCouleurSeparateur});
    Ajouter({kIndesirables, QStringLiteral("sb") + date, texte, 0, kCouleurSeparateur});
    Ajouter({kNewsletters, QStringLiteral("sc") + date, texte, 0, kCouleurSeparateur});
    Ajouter({kAppelsRecus, QStringLiteral("st") + date, texte, 0, kCouleurSeparateur});
  }

  // Adds up to three sibling lines to the message's folder. Only the first can be bold, so
  // CompterNonLus counts an unread message once.
  void AjouterMessage(const Enregistrements& ligne, const QString& dateHeure, const QString& sujet) {
    const QString num = QString::number(ligne.Champ(0).toLongLong());
    const QString dossier =
        DossierDuMessage(ligne.Texte(3), ligne.Champ(7).toLongLong(), ligne.Champ(8).toLongLong() != 0);
    const QString nomExpediteur = ligne.Texte(4);
    const QString partie = PartieSociete(ligne.Texte(10), nomExpediteur, ligne.Champ(4).isNull());
    const bool nonLu = EstNonLu(ligne.Texte(5), m_criteres.utilisateur);
    // The call picture replaces both mail pictures; an unread call is then told by its bold text
    // alone.
    int image = nonLu ? kImageMail : kImageLu;
    if (dossier == kAppelsRecus) image = kImageAppel;
    Ajouter({dossier, u's' + num, SurUneLigne(Heure(dateHeure) + u' ' + QString(nomExpediteur + partie).left(50)), image,
             kCouleurDefaut, nonLu});
    // A subject of a single character gets no line of its own.
    if (sujet.size() > 1)
      Ajouter({dossier, u's' + num + QStringLiteral("det"), SurUneLigne(kOnzeBlancs + Abreger(sujet, 50)), 0,
               kCouleurSujet});
    const QString resultat = ligne.Texte(6);
    if (!resultat.isEmpty())
      Ajouter({dossier, u's' + num + QStringLiteral("ver"), SurUneLigne(kOnzeBlancs + resultat), 0,
               kCouleurClassement});
  }

  // Under every folder without nodes its marker; a folder holding only
  // separators has nodes.
  void AjouterMarqueurs() {
    // The list is rebuilt so that each marker comes right after its folder. The blank node has no
    // folder picture and so gets none, and the two roots already have their subfolders as
    // children.
    QList<Noeud> avecMarqueurs;
    avecMarqueurs.reserve(m_noeuds.size() + 8);
    for (const Noeud& noeud : m_noeuds) {
      avecMarqueurs << noeud;
      if (noeud.image == kImageDossier && m_enfants.value(noeud.cle) == 0)
        avecMarqueurs << Noeud{noeud.cle, u's' + noeud.cle, kMarqueur, 0, kCouleurDetail};
    }
    m_noeuds = std::move(avecMarqueurs);
  }

  // A node whose key is already used is not added.
  void Ajouter(const Noeud& noeud) {
    // The first node with a key wins, and a refused one does not count as a child of its folder.
    if (m_cles.contains(noeud.cle)) return;
    m_cles.insert(noeud.cle);
    if (!noeud.parent.isEmpty()) ++m_enfants[noeud.parent];
    m_noeuds << noeud;
  }

  const Criteres& m_criteres;
  QList<Noeud> m_noeuds;
  QSet<QString> m_cles;
  QHash<QString, int> m_enfants;
  bool m_suite = false;
};

}  // namespace

QStringList BoitesUtilisateur() {
  QStringList boites{Principale::Texte(QStringLiteral("MonEmail")), Principale::Texte(QStringLiteral("EmailSociete"))};
  const QString login = Principale::Texte(QStringLiteral("CodeUtilisateur"));
  if (!login.isEmpty()) boites << login;
  return boites;
}

// The call test comes before the types, so a "SPAM" message of 150 characters holding "Appel " is
// a received call, while one of 200 is not. An unknown type falls to the received messages.
QString DossierDuMessage(const QString& type, qsizetype longueurContenu, bool contientAppel) {
  if (contientAppel && longueurContenu < 200) return kAppelsRecus;
  if (type == u"A/R") return kAccuses;
  if (type == u"SPAM") return kIndesirables;
  if (type == u"NEWS") return kNewsletters;
  if (type == u"DELETED") return kSupprimes;
  return kMessagesRecus;
}

// "PARTICULIER DUPONT" gives " - DUPONT", or nothing when the sender's normalised name is already
// "DUPONT". With a null sender the bare name is returned, as it then stands in the sender's place.
QString PartieSociete(const QString& raisonSociale, const QString& nomExpediteur, bool expediteurNul) {
  QString nom = raisonSociale;
  nom.remove(QStringLiteral("PARTICULIER "));
  if (expediteurNul) return nom;
  if (nom.size() < 2 || nom == TraitementChaines::NormaliserTexte(nomExpediteur)) return QString();
  return QStringLiteral(" - ") + nom;
}

// The result keeps its leading " à ": "Envoi E-mail à ACME <...>" gives " à ACME ". It ends at the
// first "<", else at the first line break, within 150 characters.
QString DestinataireEnvoi(const QString& detail) {
  const qsizetype debut = detail.indexOf(QStringLiteral(" à "));
  if (debut < 0) return QString();
  QString destinataire = detail.mid(debut, 150);
  qsizetype fin = destinataire.indexOf(u'<');
  if (fin < 0) {
    const qsizetype cr = destinataire.indexOf(u'\r');
    const qsizetype lf = destinataire.indexOf(u'\n');
    // A missing character is -1, which qMin would take for the earlier one; hence the separate
    // cases.
    fin = cr < 0 ? lf : (lf < 0 ? cr : qMin(cr, lf));
  }
  return fin < 0 ? destinataire : destinataire.left(fin);
}

int NumeroDeCle(const QString& cle) {
  int numero = 0;
  // Stops after nine digits, which always fit an int. "s123det" gives 123; a folder key, a
  // separator or "Suite" gives 0, having no digit in second place.
  for (qsizetype i = 1; i < cle.size() && cle.at(i).isDigit() && i < 10; ++i) numero = numero * 10 + cle.at(i).digitValue();
  return numero;
}

bool EstNonLu(const QString& vu, const QString& utilisateur) {
  // The parentheses are part of the search, so that user "AL" is not found in the mark "(ALAIN)".
  return !vu.contains(u'(' + utilisateur + u')');
}

// Parents come before their children, and each key doubles as the caption, from which
// CompterNonLus writes its "key (n)".
QList<Noeud> Dossiers() {
  const auto dossier = [](const QString& parent, const QString& cle) { return Noeud{parent, cle, cle, kImageDossier}; };
  return {dossier(QString(), kRacineMessagerie), dossier(kRacineMessagerie, kMessagesRecus),
          dossier(kRacineMessagerie, kAccuses),   dossier(kRacineMessagerie, kNewsletters),
          dossier(kRacineMessagerie, kEnvoyes),   dossier(kRacineMessagerie, kSupprimes),
          dossier(kRacineMessagerie, kIndesirables), Noeud{QString(), kEspace, kEspace, 0},
          dossier(QString(), kRacineTelephonie), dossier(kRacineTelephonie, kAppelsRecus),
          dossier(kRacineTelephonie, kAppelsEmis)};
}

Liste Construire(Base& base, const Criteres& criteres) {
  Constructeur constructeur(criteres);
  if (!constructeur.Recus(base)) return constructeur.Terminer(true);
  constructeur.Envoyes(base);
  constructeur.Appels(base);
  return constructeur.Terminer(false);
}

// The caption is rebuilt from the key and not from the text shown, so a second run replaces the
// number instead of adding another. Folders without unread messages are left as they are.
void CompterNonLus(QTreeWidget& arbre) {
  QHash<QTreeWidgetItem*, int> comptes;
  // Keeps the folders in the order they are met, which the hash does not.
  QList<QTreeWidgetItem*> ordre;
  for (QTreeWidgetItemIterator it(&arbre); *it; ++it) {
    QTreeWidgetItem* noeud = *it;
    if (noeud->childCount() != 0 || !Arbres::EstGras(*noeud) || !noeud->parent()) continue;
    QTreeWidgetItem* dossier = noeud->parent();
    if (!comptes.contains(dossier)) ordre << dossier;
    ++comptes[dossier];
  }
  for (QTreeWidgetItem* dossier : ordre) {
    dossier->setText(0, Arbres::Cle(*dossier) + QStringLiteral(" (") + QString::number(comptes.value(dossier)) + u')');
    Arbres::DefinirGras(*dossier, true);
  }
}

}  // namespace Messagerie
