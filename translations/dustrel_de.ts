<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>dustrel::ConfirmBox</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>dustrel::DailySweep</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The user&apos;s service manager did not take the daily sweep</source>
        <translation>Der Dienstmanager des Benutzers hat die tägliche Bereinigung nicht übernommen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>What failed, and the service manager&apos;s own words for why.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Sweep Every Day needs the user&apos;s service manager (systemd), and none runs in this session. Nothing was changed.</source>
        <translation>„Täglich bereinigen“ braucht den Dienstmanager des Benutzers (systemd), und in dieser Sitzung läuft keiner. Es wurde nichts geändert.</translation>
    </message>
</context>
<context>
    <name>dustrel::EmptyListHint</name>
    <message>
        <source>There are no rules yet. Switch to setup mode with the first toolbar button (or Options &gt; Setup) and press Add to make your first rule. Options &gt; Add Ready-Made Rules... offers rules for the places where Linux leaves files nobody needs. Help &gt; Contents, &quot;A first sweep, step by step&quot;, shows the way.</source>
        <translation>Es gibt noch keine Regeln. Wechseln Sie mit der ersten Schaltfläche der Werkzeugleiste (oder Optionen &gt; Einrichten) in den Einrichtungsmodus und klicken Sie auf Hinzufügen, um Ihre erste Regel anzulegen. Optionen &gt; Vorgefertigte Regeln hinzufügen... bietet Regeln für die Orte, an denen Linux Dateien hinterlässt, die niemand braucht. Hilfe &gt; Inhalt, „A first sweep, step by step“, zeigt den Weg.</translation>
    </message>
</context>
<context>
    <name>dustrel::FirstShow</name>
    <message>
        <source>The rule for %1 was left out: it would take every file there.</source>
        <translation>Die Regel für %1 wurde ausgelassen: Sie würde dort jede Datei erfassen.</translation>
    </message>
    <message>
        <source>The rules for %1 were left out: they would take every file there.</source>
        <translation>Die Regeln für %1 wurden ausgelassen: Sie würden dort jede Datei erfassen.</translation>
    </message>
    <message>
        <source>Delete files found for Dustrel?</source>
        <translation>Von Dustrel gefundene Dateien löschen?</translation>
    </message>
</context>
<context>
    <name>dustrel::KeptFiles</name>
    <message>
        <source>The folder %1 cannot be kept: %2</source>
        <translation>Der Ordner %1 kann nicht behalten werden: %2</translation>
    </message>
</context>
<context>
    <name>dustrel::KeptFilesDialog</name>
    <message>
        <source>Kept Files</source>
        <translation>Behaltene Dateien</translation>
    </message>
    <message>
        <source>No sweep lists these files or enters these folders. Remove a place to have it swept again.</source>
        <translation>Keine Bereinigung listet diese Dateien auf oder durchsucht diese Ordner. Entfernen Sie einen Eintrag, damit er wieder bereinigt wird.</translation>
    </message>
    <message>
        <source>Kept places</source>
        <translation>Behaltene Orte</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>dustrel::ListColumns</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>File Specs</source>
        <translation>Dateimuster</translation>
    </message>
    <message>
        <source>File Age</source>
        <translation>Dateialter</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>Include SubDir</source>
        <translation>Unterordner</translation>
    </message>
    <message>
        <source>Except</source>
        <translation>Ausnahmen</translation>
    </message>
</context>
<context>
    <name>dustrel::MainMenus</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Start Dustrel</source>
        <translation>Dustrel &amp;starten</translation>
    </message>
    <message>
        <source>&amp;Undo Delete</source>
        <translation>Löschen &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>Put the files of the last deletion back from the trash</source>
        <translation>Die Dateien der letzten Löschung aus dem Papierkorb wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Add file for Dustrel</source>
        <translation>Datei für Dustrel hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete selected files</source>
        <translation>Ausgewählte Dateien löschen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit Dustrel</source>
        <translation>Dustrel beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einrichten</translation>
    </message>
    <message>
        <source>Toggle between Setup &amp; View Mode</source>
        <translation>Zwischen Einrichtungs- &amp; Ansichtsmodus umschalten</translation>
    </message>
    <message>
        <source>&amp;Confirm Delete</source>
        <translation>Löschen &amp;bestätigen</translation>
    </message>
    <message>
        <source>Toggle delete confirmation</source>
        <translation>Löschbestätigung ein- oder ausschalten</translation>
    </message>
    <message>
        <source>&amp;Use Recycle Bin</source>
        <translation>&amp;Papierkorb verwenden</translation>
    </message>
    <message>
        <source>Toggle use of Recycle Bin for deleted files</source>
        <translation>Papierkorb für gelöschte Dateien ein- oder ausschalten</translation>
    </message>
    <message>
        <source>&amp;Run At Win95 Boot</source>
        <translation>Beim &amp;Win95-Start ausführen</translation>
    </message>
    <message>
        <source>Toggle to run Dustrel during Windows95 startup</source>
        <translation>Dustrel beim Start von Windows95 ausführen (ein/aus)</translation>
    </message>
    <message>
        <source>Sweep Every &amp;Day</source>
        <translation>&amp;Täglich bereinigen</translation>
    </message>
    <message>
        <source>Toggle a daily sweep into the trash</source>
        <translation>Tägliche Bereinigung in den Papierkorb ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Save Settings On &amp;Exit</source>
        <translation>Einstellungen beim Beenden &amp;speichern</translation>
    </message>
    <message>
        <source>Save settings on Dustrel exit</source>
        <translation>Einstellungen beim Beenden von Dustrel speichern</translation>
    </message>
    <message>
        <source>&amp;Add Ready-Made Rules...</source>
        <translation>&amp;Vorgefertigte Regeln hinzufügen...</translation>
    </message>
    <message>
        <source>Add rules for the places where Linux leaves files nobody needs</source>
        <translation>Regeln für die Orte hinzufügen, an denen Linux Dateien hinterlässt, die niemand braucht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Open help file</source>
        <translation>Hilfedatei öffnen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>View about box</source>
        <translation>Informationen über Dustrel anzeigen</translation>
    </message>
    <message>
        <source>&amp;Never Sweep This</source>
        <translation>&amp;Nie bereinigen</translation>
    </message>
    <message>
        <source>Never sweep the selected files</source>
        <translation>Die ausgewählten Dateien nie bereinigen</translation>
    </message>
    <message>
        <source>Never Sweep This &amp;Folder</source>
        <translation>Diesen &amp;Ordner nie bereinigen</translation>
    </message>
    <message>
        <source>Never sweep the folders of the selected files</source>
        <translation>Die Ordner der ausgewählten Dateien nie bereinigen</translation>
    </message>
    <message>
        <source>&amp;Kept Files...</source>
        <translation>Be&amp;haltene Dateien...</translation>
    </message>
    <message>
        <source>Show the files and folders that no sweep touches</source>
        <translation>Die Dateien und Ordner zeigen, die keine Bereinigung berührt</translation>
    </message>
</context>
<context>
    <name>dustrel::MainToolbar</name>
    <message>
        <source>Toggle Setup/View Mode|Press to toggle between Setup &amp; View Mode</source>
        <translation>Einrichtung/Ansicht umschalten|Zwischen Einrichtungs- &amp; Ansichtsmodus umschalten</translation>
    </message>
    <message>
        <source>Confirm Delete|Confirm Delete - Press to toggle</source>
        <translation>Löschen bestätigen|Löschen bestätigen - Zum Umschalten klicken</translation>
    </message>
    <message>
        <source>Instant Delete|Instant Delete - Press to toggle</source>
        <translation>Sofort löschen|Sofort löschen - Zum Umschalten klicken</translation>
    </message>
    <message>
        <source>Use Recycle Bin|Use Recycle Bin - Press to toggle</source>
        <translation>Papierkorb verwenden|Papierkorb verwenden - Zum Umschalten klicken</translation>
    </message>
    <message>
        <source>Do Not Use Recycle Bin|Do Not Use Recycle Bin - Press to toggle</source>
        <translation>Papierkorb nicht verwenden|Papierkorb nicht verwenden - Zum Umschalten klicken</translation>
    </message>
    <message>
        <source>Delete|Delete selected files</source>
        <translation>Löschen|Ausgewählte Dateien löschen</translation>
    </message>
    <message>
        <source>Dustrel|Execute Dustrel process</source>
        <translation>Dustrel|Bereinigung mit Dustrel starten</translation>
    </message>
    <message>
        <source>Add file|Add file for Dustrel</source>
        <translation>Datei hinzufügen|Datei für Dustrel hinzufügen</translation>
    </message>
    <message>
        <source>Large Icons|View large icons</source>
        <translation>Große Symbole|Große Symbole anzeigen</translation>
    </message>
    <message>
        <source>Small Icons|View small icons</source>
        <translation>Kleine Symbole|Kleine Symbole anzeigen</translation>
    </message>
    <message>
        <source>List|View list</source>
        <translation>Liste|Als Liste anzeigen</translation>
    </message>
    <message>
        <source>Details|View Details</source>
        <translation>Details|Details anzeigen</translation>
    </message>
    <message>
        <source>Exit|Exit Dustrel</source>
        <translation>Beenden|Dustrel beenden</translation>
    </message>
    <message>
        <source>Start Dustrel</source>
        <translation>Dustrel starten</translation>
    </message>
</context>
<context>
    <name>dustrel::ReadyRulesDialog</name>
    <message>
        <source>Ready-Made Rules</source>
        <translation>Vorgefertigte Regeln</translation>
    </message>
    <message>
        <source>Tick the rules to add. Each goes at the end of the rule list as an ordinary rule, which you can edit or remove like any other. Beside each is what it would find now.</source>
        <translation>Kreuzen Sie die Regeln an, die hinzukommen sollen. Jede kommt als gewöhnliche Regel ans Ende der Regelliste und lässt sich wie jede andere bearbeiten oder entfernen. Neben jeder steht, was sie jetzt finden würde.</translation>
    </message>
    <message>
        <source>Ready-made rules</source>
        <translation>Vorgefertigte Regeln</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Finds Now</source>
        <translation>Findet jetzt</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Nothing now</source>
        <translation>Derzeit nichts</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>Zählt...</translation>
    </message>
    <message>
        <source>Counting: %1</source>
        <translation>Zählt: %1</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
</context>
<context>
    <name>dustrel::ResultTotals</name>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>another file stands in its place</source>
        <translation>an ihrer Stelle steht eine andere Datei</translation>
    </message>
    <message>
        <source>a link stands in its place</source>
        <translation>an ihrer Stelle steht eine Verknüpfung</translation>
    </message>
    <message>
        <source>no trash can be had on its file system</source>
        <translation>auf ihrem Dateisystem gibt es keinen Papierkorb</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>kB</source>
        <translation>kB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>PB</translation>
    </message>
    <message>
        <source>EB</source>
        <translation>EB</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>A size: its number and its unit, &quot;3.4 MB&quot;.</extracomment>
        <translation>%1&#xa0;%2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>The list&apos;s totals: its files and their size, &quot;1,234 files, 3.4 MB&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <translation>%1 ausgewählt, %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>Files and their size, &quot;12 files (740 kB)&quot;; also a text and its reason.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Moved %1 to the trash</source>
        <translation>%1 in den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <translation>%1 gelöscht</translation>
    </message>
    <message>
        <source>%1 could not be deleted</source>
        <translation>nicht gelöscht: %1</translation>
    </message>
    <message>
        <source>it cannot be undone from Dustrel</source>
        <translation>in Dustrel lässt sich das nicht rückgängig machen</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <extracomment>A summary and a further clause of it, &quot;...; 2 could not be deleted&quot;.</extracomment>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>Restoring %1...</source>
        <translation>Wiederherstellung von %1...</translation>
    </message>
    <message>
        <source>Restored %1</source>
        <translation>%1 wiederhergestellt</translation>
    </message>
    <message>
        <source>%1 could not be restored</source>
        <translation>nicht wiederhergestellt: %1</translation>
    </message>
    <message>
        <source>No files were found.</source>
        <translation>Es wurden keine Dateien gefunden.</translation>
    </message>
    <message>
        <source>%1, %2, will be moved to the trash.</source>
        <translation>In den Papierkorb verschieben: %1, %2.</translation>
    </message>
    <message>
        <source>%1, %2, will be deleted for good.</source>
        <translation>Endgültig löschen: %1, %2.</translation>
    </message>
</context>
<context>
    <name>dustrel::RuleLocation</name>
    <message>
        <source>Every file of a system folder|This rule takes every file of a system folder or of the home folder: the log-in sweep (-a) leaves it out</source>
        <translation>Jede Datei eines Systemordners|Diese Regel erfasst jede Datei eines Systemordners oder des persönlichen Ordners: Die Bereinigung bei der Anmeldung (-a) lässt sie aus</translation>
    </message>
    <message>
        <source>Location not found|This location does not exist (~ does not stand for the home folder here): the sweep passes over it</source>
        <translation>Ort nicht gefunden|Diesen Ort gibt es nicht (~ steht hier nicht für den persönlichen Ordner): Die Bereinigung übergeht ihn</translation>
    </message>
    <message>
        <source>Location not found|This location does not exist: the sweep passes over it</source>
        <translation>Ort nicht gefunden|Diesen Ort gibt es nicht: Die Bereinigung übergeht ihn</translation>
    </message>
    <message>
        <source>Not a folder|This location is not a folder: the sweep passes over it</source>
        <translation>Kein Ordner|Dieser Ort ist kein Ordner: Die Bereinigung übergeht ihn</translation>
    </message>
</context>
<context>
    <name>dustrel::SweepNotice</name>
    <message>
        <source>File &gt; Undo Delete in Dustrel brings them back.</source>
        <translation>Datei &gt; Löschen rückgängig machen in Dustrel holt sie zurück.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Nothing was put back: the files of this sweep are no longer the last deletion.</source>
        <translation>Nichts wurde wiederhergestellt: Die Dateien dieser Bereinigung sind nicht mehr die letzte Löschung.</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm1</name>
    <message>
        <source>Found files</source>
        <translation>Gefundene Dateien</translation>
    </message>
    <message>
        <source>Sweep rules</source>
        <translation>Bereinigungsregeln</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>The program file has been altered.</source>
        <translation>Die Programmdatei wurde verändert.</translation>
    </message>
    <message>
        <source>Selected: %1 of %2</source>
        <translation>Ausgewählt: %1 von %2</translation>
    </message>
    <message>
        <source>Delete selected files?</source>
        <translation>Ausgewählte Dateien löschen?</translation>
    </message>
    <message>
        <source>The record of the last deletion cannot be used (%1). It has been set aside; nothing in the trash was touched.</source>
        <translation>Der Eintrag der letzten Löschung ist nicht verwendbar (%1). Er wurde beiseitegelegt; im Papierkorb wurde nichts angerührt.</translation>
    </message>
    <message>
        <source>Close Dustrel without saving the settings?</source>
        <translation>Dustrel schließen, ohne die Einstellungen zu speichern?</translation>
    </message>
    <message>
        <source>Disk Sweeper</source>
        <translation>Datenträgerbereinigung</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm2</name>
    <message>
        <source>Equal to</source>
        <translation>Gleich</translation>
    </message>
    <message>
        <source>Greater than</source>
        <translation>Größer als</translation>
    </message>
    <message>
        <source>Greater than or equal to</source>
        <translation>Größer oder gleich</translation>
    </message>
    <message>
        <source>Less than</source>
        <translation>Kleiner als</translation>
    </message>
    <message>
        <source>Less than or equal to</source>
        <translation>Kleiner oder gleich</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Browse|Browse for location</source>
        <translation>Durchsuchen|Nach einem Ort suchen</translation>
    </message>
    <message>
        <source>Include Subfolders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>File or File Specification:</source>
        <translation>Datei oder Dateimuster:</translation>
    </message>
    <message>
        <source>File Spec is *.*, *.~*, *.dat, etc...|File Spec is *.*, *.~*, *.dat, etc...</source>
        <translation>Dateimuster wie *.*, *.~*, *.dat usw.|Dateimuster wie *.*, *.~*, *.dat usw.</translation>
    </message>
    <message>
        <source>Browse|Browse for file</source>
        <translation>Durchsuchen|Nach einer Datei suchen</translation>
    </message>
    <message>
        <source>File Age:</source>
        <translation>Dateialter:</translation>
    </message>
    <message>
        <source>Days</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>KBytes</source>
        <translation>KByte</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>File or File Specification</source>
        <translation>Datei oder Dateimuster</translation>
    </message>
    <message>
        <source>File Age</source>
        <translation>Dateialter</translation>
    </message>
    <message>
        <source>File Age in Days</source>
        <translation>Dateialter in Tagen</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>File Size Amount</source>
        <translation>Dateigröße, Wert</translation>
    </message>
    <message>
        <source>File Size Unit</source>
        <translation>Dateigröße, Einheit</translation>
    </message>
    <message>
        <source>Browse for location</source>
        <translation>Nach einem Ort suchen</translation>
    </message>
    <message>
        <source>Browse for file</source>
        <translation>Nach einer Datei suchen</translation>
    </message>
    <message>
        <source>Dustrel Folder Location</source>
        <translation>Ordner für Dustrel</translation>
    </message>
    <message>
        <source>Dustrel Files</source>
        <translation>Dateien für Dustrel</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>&amp;Except:</source>
        <translation>Aus&amp;nahmen:</translation>
    </message>
    <message>
        <source>Names to leave alone, such as *.keep;important*|Names to leave alone, such as *.keep;important*</source>
        <translation>Namen, die bleiben sollen, etwa *.keep;important*|Namen, die bleiben sollen, etwa *.keep;important*</translation>
    </message>
    <message>
        <source>Except</source>
        <translation>Ausnahmen</translation>
    </message>
</context>
<context>
    <name>dustrel::TForm3</name>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Found:</source>
        <translation>Gefunden:</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Dustrel in Process!</source>
        <translation>Dustrel arbeitet!</translation>
    </message>
</context>
<context>
    <name>dustrel::TfrmAbout</name>
    <message>
        <source>Physical Memory Available to Windows:</source>
        <translation>Für Windows verfügbarer Speicher:</translation>
    </message>
    <message>
        <source>System Resources:</source>
        <translation>Systemressourcen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1% Free</source>
        <translation>%1&#xa0;% frei</translation>
    </message>
</context>
<context>
    <name>dustrel::Uninstall</name>
    <message>
        <source>Remove Dustrel</source>
        <translation>Dustrel entfernen</translation>
    </message>
    <message>
        <source>Continuing will remove Dustrel from your computer.  Do you want to do this?</source>
        <translation>Dustrel wird von Ihrem Computer entfernt.  Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>setup::DisplayCheck</name>
    <message>
        <source>Dustrel Setup needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.
</source>
        <translation>Dustrel-Setup braucht eine grafische Anzeige: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.
</translation>
    </message>
</context>
<context>
    <name>setup::Installation</name>
    <message>
        <source>Failed to create key Dustrel</source>
        <translation>Der Schlüssel Dustrel konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für „%1“ konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Cannot copy &apos;%1&apos; to &apos;%2&apos;: %3</source>
        <translation>„%1“ kann nicht nach „%2“ kopiert werden: %3</translation>
    </message>
    <message>
        <source>Dustrel Help</source>
        <translation>Dustrel-Hilfe</translation>
    </message>
    <message>
        <source>Uninstall Dustrel</source>
        <translation>Dustrel deinstallieren</translation>
    </message>
</context>
<context>
    <name>setup::TForm1</name>
    <message>
        <source>Dustrel Setup</source>
        <translation>Dustrel-Setup</translation>
    </message>
    <message>
        <source>Dustrel for Windows 95</source>
        <translation>Dustrel für Windows 95</translation>
    </message>
    <message>
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>The picture of the Dustrel installation</source>
        <translation>Das Bild der Dustrel-Installation</translation>
    </message>
</context>
<context>
    <name>setup::TForm2</name>
    <message>
        <source>Welcome to Dustrel Setup program.  This program will install Dustrel on your computer.</source>
        <translation>Willkommen beim Setup-Programm von Dustrel.  Dieses Programm installiert Dustrel auf Ihrem Computer.</translation>
    </message>
    <message>
        <source>It is strongly recommended that you exit all Windows programs before running this Setup program.</source>
        <translation>Es wird dringend empfohlen, alle Windows-Programme zu beenden, bevor Sie dieses Setup-Programm ausführen.</translation>
    </message>
    <message>
        <source>Click Cancel to quit Setup and then close any programs you have running.  Click Next to continue with the Setup program.</source>
        <translation>Klicken Sie auf Abbrechen, um Setup zu verlassen, und schließen Sie dann alle laufenden Programme.  Mit Weiter setzen Sie die Installation fort.</translation>
    </message>
    <message>
        <source>Dustrel is free software under the terms of the licence in License.txt, which comes with it.</source>
        <translation>Dustrel ist freie Software unter den Bedingungen der Lizenz in der beiliegenden Datei License.txt.</translation>
    </message>
    <message>
        <source>It is provided as is, without any warranty: you use it at your own risk.</source>
        <translation>Es wird ohne jede Gewährleistung bereitgestellt: Die Nutzung erfolgt auf eigene Gefahr.</translation>
    </message>
    <message>
        <source>Setup will install Dustrel in the following directory.</source>
        <translation>Setup installiert Dustrel im folgenden Ordner.</translation>
    </message>
    <message>
        <source>To install in this directory, click Next.</source>
        <translation>Klicken Sie auf Weiter, um in diesem Ordner zu installieren.</translation>
    </message>
    <message>
        <source>To install in a different directory, click Browse and choose the directory.</source>
        <translation>Um in einem anderen Ordner zu installieren, klicken Sie auf Durchsuchen und wählen Sie den Ordner aus.</translation>
    </message>
    <message>
        <source>Setup is ready to install Dustrel in the following directory:</source>
        <translation>Setup ist bereit, Dustrel im folgenden Ordner zu installieren:</translation>
    </message>
    <message>
        <source>-Click Next to start installation<byte value="xd"/>   -Click Back to change setup options<byte value="xd"/>      -Click Cancel to cancel this install</source>
        <translation>-Weiter startet die Installation<byte value="xd"/>   -Zurück ändert die Einstellungen<byte value="xd"/>      -Abbrechen bricht die Installation ab</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installation läuft...</translation>
    </message>
    <message>
        <source>Install Directory</source>
        <translation>Installationsordner</translation>
    </message>
    <message>
        <source>Dustrel Setup</source>
        <translation>Dustrel-Setup</translation>
    </message>
    <message>
        <source>Setup picture</source>
        <translation>Setup-Bild</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
</context>
</TS>
