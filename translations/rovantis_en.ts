<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Form1</name>
    <message>
        <source>緯度</source>
        <translation>Lat</translation>
    </message>
    <message>
        <source>経度</source>
        <translation>Lon</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>方位</source>
        <translation>Hdg</translation>
    </message>
    <message>
        <source>受信ﾃﾞｰﾀ</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>受信ｶｳﾝﾄ</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>ｽﾄｱｶｳﾝﾄ</source>
        <translation>Stored</translation>
    </message>
    <message>
        <source>GPSﾃﾞｰﾀ</source>
        <translation>GPS data</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>記録ﾌｧｲﾙ再生(&amp;L)...</source>
        <translation>&amp;Play Back Record...</translation>
    </message>
    <message>
        <source>記録ﾌｧｲﾙ作成(&amp;N)...</source>
        <translation>&amp;New Record...</translation>
    </message>
    <message>
        <source>記録ﾌｧｲﾙ終了(&amp;C)</source>
        <translation>&amp;Close Record</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ｸﾞﾘｯﾄﾞﾛｹｰﾀ(&amp;G)...</source>
        <translation>&amp;Grid Locator...</translation>
    </message>
    <message>
        <source>IPS-3000(&amp;I)...</source>
        <translation>&amp;IPS-3000...</translation>
    </message>
    <message>
        <source>衛星状態(&amp;S)...</source>
        <translation>&amp;Satellites...</translation>
    </message>
    <message>
        <source>地図で表示(&amp;M)...</source>
        <translation>Show on &amp;Map...</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)...</source>
        <translation>&amp;Help...</translation>
    </message>
    <message>
        <source>ROVANTIS(&amp;A)...</source>
        <translation>&amp;About ROVANTIS...</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;V)...</source>
        <translation>&amp;Version...</translation>
    </message>
    <message>
        <source>ROVANTIS β Ver. 0.46</source>
        <translation>ROVANTIS β Ver. 0.46</translation>
    </message>
    <message>
        <source>衛星配置(&amp;K)...</source>
        <translation>S&amp;ky View...</translation>
    </message>
    <message>
        <source>測位分布(&amp;D)...</source>
        <translation>Fix &amp;Distribution...</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>受信中 %1bps</source>
        <translation>Receiving at %1 bps</translation>
    </message>
    <message>
        <source>速度探索中 %1bps</source>
        <translation>Searching: %1 bps</translation>
    </message>
    <message>
        <source>通信ﾎﾟｰﾄ (GPS受信機入力) 選択</source>
        <translation>Port (GPS receiver input)</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ﾎﾞｰﾚｰﾄ (GPS受信機) 選択</source>
        <translation>Speed (GPS receiver)</translation>
    </message>
    <message>
        <source>その他の選択</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>IPS-3000の初期化を行う</source>
        <translation>Initialise IPS-3000</translation>
    </message>
    <message>
        <source>動作時ｱｲｺﾝ化する</source>
        <translation>Minimise while running</translation>
    </message>
    <message>
        <source>ｴﾗｰﾃﾞｰﾀも表示する</source>
        <translation>Show error data too</translation>
    </message>
    <message>
        <source>POTﾃﾞｰﾀへ時間も出力する</source>
        <translation>Add times to POT data</translation>
    </message>
    <message>
        <source>GPS時間をPCへ設定する</source>
        <translation>Set PC clock to GPS</translation>
    </message>
    <message>
        <source>Kartvox ｺﾝﾄﾛｰﾙ</source>
        <translation>Kartvox control</translation>
    </message>
    <message>
        <source>軌跡モード</source>
        <translation>Track mode</translation>
    </message>
    <message>
        <source>現在位置モード</source>
        <translation>Position mode</translation>
    </message>
    <message>
        <source>時間表示</source>
        <translation>Time shown</translation>
    </message>
    <message>
        <source>JST換算</source>
        <translation>JST</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀｽｷｯﾌﾟ間隔</source>
        <translation>Skip interval</translation>
    </message>
    <message>
        <source>受信機ﾃﾞﾊﾞｲｽ</source>
        <translation>Receiver device</translation>
    </message>
    <message>
        <source>%1 (この PC の gpsd)</source>
        <translation>%1 (gpsd on this computer)</translation>
    </message>
    <message>
        <source>記録再生ｽﾋﾟｰﾄﾞ</source>
        <translation>Playback speed</translation>
    </message>
    <message>
        <source>ROVANTIS [設定画面]</source>
        <translation>ROVANTIS [Settings]</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>衛星１</source>
        <translation>Sat 1</translation>
    </message>
    <message>
        <source>衛星２</source>
        <translation>Sat 2</translation>
    </message>
    <message>
        <source>衛星３</source>
        <translation>Sat 3</translation>
    </message>
    <message>
        <source>衛星４</source>
        <translation>Sat 4</translation>
    </message>
    <message>
        <source>衛星５</source>
        <translation>Sat 5</translation>
    </message>
    <message>
        <source>衛星６</source>
        <translation>Sat 6</translation>
    </message>
    <message>
        <source>衛星７</source>
        <translation>Sat 7</translation>
    </message>
    <message>
        <source>衛星８</source>
        <translation>Sat 8</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>仰角</source>
        <translation>Elev</translation>
    </message>
    <message>
        <source>方位</source>
        <translation>Azim</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>Stat</translation>
    </message>
    <message>
        <source>信号</source>
        <translation>Sig</translation>
    </message>
    <message>
        <source>ROVANTIS [衛星状態]</source>
        <translation>ROVANTIS [Satellites]</translation>
    </message>
</context>
<context>
    <name>Form5</name>
    <message>
        <source>計算時間</source>
        <translation>Fix time</translation>
    </message>
    <message>
        <source>ＤＯＰ</source>
        <translation>DOP</translation>
    </message>
    <message>
        <source>緯度経度表示</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>測地系</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>測位計算</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>ROVANTIS [IPS-3000状態]</source>
        <translation>ROVANTIS [IPS-3000 status]</translation>
    </message>
</context>
<context>
    <name>Form6</name>
    <message>
        <source>ＧＬ</source>
        <translation>GL</translation>
    </message>
    <message>
        <source>ROVANTIS [ｸﾞﾘｯﾄﾞﾛｹｰﾀ]</source>
        <translation>ROVANTIS [Grid locator]</translation>
    </message>
</context>
<context>
    <name>Form7</name>
    <message>
        <source>ROVANTIS [読込みﾌｧｲﾙ設定]</source>
        <translation>ROVANTIS [File to play back]</translation>
    </message>
    <message>
        <source>ROVANTIS [記録先ﾌｧｲﾙ設定]</source>
        <translation>ROVANTIS [File to record to]</translation>
    </message>
    <message>
        <source>ファイル名(&amp;N):</source>
        <translation>File &amp;name:</translation>
    </message>
    <message>
        <source>ファイルの種類(&amp;T):</source>
        <translation>Files of &amp;type:</translation>
    </message>
    <message>
        <source>ディレクトリ(&amp;D):</source>
        <translation>&amp;Folders:</translation>
    </message>
    <message>
        <source>ドライブ(&amp;V):</source>
        <translation>Dri&amp;ves:</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ROVANTIS [ﾌｧｲﾙｼｽﾃﾑｺﾝﾄﾛｰﾙ]</source>
        <translation>ROVANTIS [File selection]</translation>
    </message>
</context>
<context>
    <name>Form8</name>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>信号 (dB-Hz)</source>
        <translation>Signal (dB-Hz)</translation>
    </message>
    <message>
        <source>信号ﾚﾍﾞﾙ</source>
        <translation>Signal level</translation>
    </message>
    <message>
        <source>衛星が見えていません</source>
        <translation>No satellites in view</translation>
    </message>
    <message>
        <source>ROVANTIS [衛星配置]</source>
        <translation>ROVANTIS [Sky view]</translation>
    </message>
    <message>
        <source>衛星配置と信号</source>
        <translation>Sky view and signals</translation>
    </message>
</context>
<context>
    <name>Form9</name>
    <message>
        <source>有効な測位がありません</source>
        <translation>No valid fix</translation>
    </message>
    <message>
        <source>平均 %1 %2</source>
        <translation>Mean %1 %2</translation>
    </message>
    <message>
        <source>測位数 %1  広がり %2</source>
        <translation>Fixes %1  spread %2</translation>
    </message>
    <message>
        <source>移動中: 軌跡を表示しています</source>
        <translation>Moving: showing the track</translation>
    </message>
    <message>
        <source>CEP50 %1  CEP95 %2</source>
        <translation>CEP50 %1  CEP95 %2</translation>
    </message>
    <message>
        <source>ROVANTIS [測位分布]</source>
        <translation>ROVANTIS [Fix distribution]</translation>
    </message>
    <message>
        <source>測位分布</source>
        <translation>Fix distribution</translation>
    </message>
    <message>
        <source>点数</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>表示する測位の数</source>
        <translation>Number of fixes shown</translation>
    </message>
    <message>
        <source>縮尺ﾘｾｯﾄ</source>
        <translation>Reset scale</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>%1 行目: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>行が長すぎます（%1 文字まで）</source>
        <translation>the line is too long (at most %1 characters)</translation>
    </message>
    <message>
        <source>トピックがありません</source>
        <translation>there are no topics</translation>
    </message>
    <message>
        <source>最初の @topic より前に本文があります</source>
        <translation>text before the first @topic</translation>
    </message>
    <message>
        <source>@title は最初の @topic より前に書きます</source>
        <translation>@title belongs before the first @topic</translation>
    </message>
    <message>
        <source>@title に書名がありません</source>
        <translation>@title without a title</translation>
    </message>
    <message>
        <source>トピック名「%1」に使えない文字があります</source>
        <translation>the topic name &quot;%1&quot; has characters a name cannot have</translation>
    </message>
    <message>
        <source>トピック「%1」に題名がありません</source>
        <translation>the topic &quot;%1&quot; has no title</translation>
    </message>
    <message>
        <source>トピック「%1」が二つあります</source>
        <translation>the topic &quot;%1&quot; is there twice</translation>
    </message>
    <message>
        <source>%1 は @topic の中に書きます</source>
        <translation>%1 belongs inside a @topic</translation>
    </message>
    <message>
        <source>@parent にトピック名がありません</source>
        <translation>@parent without a topic name</translation>
    </message>
    <message>
        <source>知らない指示 %1 です</source>
        <translation>unknown directive %1</translation>
    </message>
    <message>
        <source>トピック「%1」の @parent が循環しています</source>
        <translation>the @parent of the topic &quot;%1&quot; goes round in a circle</translation>
    </message>
    <message>
        <source>@parent のトピック「%1」がありません</source>
        <translation>the @parent topic &quot;%1&quot; is not there</translation>
    </message>
    <message>
        <source>ヘルプファイル「%1」%2</source>
        <translation>The help file &quot;%1&quot; %2</translation>
    </message>
    <message>
        <source>が見つかりません。</source>
        <translation>was not found.</translation>
    </message>
    <message>
        <source>はファイルではありません。</source>
        <translation>is not a file.</translation>
    </message>
    <message>
        <source>を開けません: %1</source>
        <translation>cannot be opened: %1</translation>
    </message>
    <message>
        <source>を読めません: %1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>の文字コードが UTF-8 ではありません。</source>
        <translation>is not in UTF-8.</translation>
    </message>
    <message>
        <source>の書式が正しくありません（%1）。</source>
        <translation>is not a well-formed help file (%1).</translation>
    </message>
    <message>
        <source>項目</source>
        <translation>Topics</translation>
    </message>
    <message>
        <source>キーワードを入力</source>
        <translation>Type a keyword</translation>
    </message>
    <message>
        <source>検索(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>語句を入力</source>
        <translation>Type words</translation>
    </message>
    <message>
        <source>目次(&amp;C)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>索引(&amp;I)</source>
        <translation>&amp;Index</translation>
    </message>
    <message>
        <source>検索(&amp;F)</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>戻る(&amp;B)</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>進む(&amp;N)</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>移動(&amp;G)</source>
        <translation>&amp;Go</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>トピック「%1」はありません</source>
        <translation>There is no topic &quot;%1&quot;</translation>
    </message>
    <message>
        <source>見つかりませんでした</source>
        <translation>Nothing found</translation>
    </message>
    <message>
        <source>%1 件のトピックが見つかりました</source>
        <translation>%1 topics found</translation>
    </message>
    <message>
        <source>このリンクは開けません: %1</source>
        <translation>This link cannot be opened: %1</translation>
    </message>
    <message>
        <source>ROVANTIS ヘルプ</source>
        <translation>ROVANTIS Help</translation>
    </message>
    <message>
        <source>使い方: rovantis-help ヘルプファイル</source>
        <translation>Usage: rovantis-help HELPFILE</translation>
    </message>
    <message>
        <source>は大きすぎます (%1 KiB まで)。ヘルプファイルではありません。</source>
        <translation>is too large to be a help file (at most %1 KiB).</translation>
    </message>
    <message>
        <source>（このトピックは長すぎるため、%1 行目から先は表示しません）</source>
        <translation>(This topic is too long: from line %1 on it is not shown)</translation>
    </message>
    <message>
        <source>（%1 行目からの表は %2 行、%3 個の欄があり、大きすぎるため表示しません）</source>
        <translation>(The table from line %1 has %2 rows and %3 columns: too large to be shown)</translation>
    </message>
    <message>
        <source>（ほかに %1 個の項目があります。目次から開けます）</source>
        <translation>(%1 more topics: open them from the contents)</translation>
    </message>
    <message>
        <source> ― </source>
        <translation> - </translation>
    </message>
    <message>
        <source>検索(&amp;N)</source>
        <translation>Fi&amp;nd</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>中止(&amp;A)</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>再試行(&amp;R)</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>無視(&amp;I)</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>地図ﾌﾟﾛｸﾞﾗﾑを起動できません。
<byte value="xd"/>xdg-open が見つかりません。</source>
        <translation>The map program cannot be started.
<byte value="xd"/>xdg-open was not found.</translation>
    </message>
    <message>
        <source>地図ﾌﾟﾛｸﾞﾗﾑを起動できません。
<byte value="xd"/>geo: の位置を開くﾌﾟﾛｸﾞﾗﾑがありません。</source>
        <translation>The map program cannot be started.
<byte value="xd"/>No program opens geo: positions.</translation>
    </message>
    <message>
        <source>記録ﾌｧｲﾙに書き込めません。記録を終了します。</source>
        <translation>The record file cannot be written. Recording ends.</translation>
    </message>
    <message>
        <source>gpsd なら: ﾎﾟｰﾄのﾘﾝｸを gpsd:// にするか、gpsd を止めてください</source>
        <translation>If it is gpsd: link the port to gpsd://, or stop gpsd</translation>
    </message>
    <message>
        <source>設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません</source>
        <translation>The chosen port cannot be opened</translation>
    </message>
    <message>
        <source>通信ﾎﾟｰﾄｴﾗｰ</source>
        <translation>Port error</translation>
    </message>
    <message>
        <source>ｴﾗｰｺｰﾄﾞ: </source>
        <translation>Error code: </translation>
    </message>
    <message>
        <source>このプログラムは既にロードされています。</source>
        <translation>This program is already running.</translation>
    </message>
    <message>
        <source>（通常のファイルではありません）</source>
        <translation>(not a regular file)</translation>
    </message>
    <message>
        <source>（確かめた後でファイルが置き換えられました）</source>
        <translation>(the file was replaced after it was checked)</translation>
    </message>
    <message>
        <source>指定されたファイルが見つかりません</source>
        <translation>The file was not found</translation>
    </message>
    <message>
        <source>指定されたファイルはすでに存在します。追加記録しますか？</source>
        <translation>The file already exists. Add to it?</translation>
    </message>
    <message>
        <source>予期しないエラーです。プログラムを終了します</source>
        <translation>Unexpected error. The program ends</translation>
    </message>
    <message>
        <source>指定されたファイル名は使えません</source>
        <translation>This file name cannot be used</translation>
    </message>
    <message>
        <source>ディスクの準備ができていません</source>
        <translation>The disk is not ready</translation>
    </message>
    <message>
        <source>指定されたファイルを開けません</source>
        <translation>The file cannot be opened</translation>
    </message>
    <message>
        <source>記録ﾌｧｲﾙ再生が終了しました</source>
        <translation>Playback of the record file has ended</translation>
    </message>
    <message>
        <source>記録ﾌｧｲﾙを読み込めません。再生を終了します。</source>
        <translation>The record file cannot be read. Playback ends.</translation>
    </message>
    <message>
        <source>   ROVANTIS (LGXGPS) β Version 0.46
<byte value="xd"/>このﾊﾞｰｼﾞｮﾝではLGX(無線送信付加)機能は
<byte value="xd"/>まだ未ｻﾎﾟｰﾄの、ｶｰﾅﾋﾞ機能限定版です。
<byte value="xd"/>
<byte value="xd"/>   Linux 版 (Qt 6)</source>
        <translation>   ROVANTIS (LGXGPS) β Version 0.46
<byte value="xd"/>This version does not yet support
<byte value="xd"/>LGX (radio transmission); a car navigation edition.
<byte value="xd"/>
<byte value="xd"/>   Linux edition (Qt 6)</translation>
    </message>
    <message>
        <source>パソコンの時計を合わせられませんでした。</source>
        <translation>The computer&apos;s clock could not be set.</translation>
    </message>
    <message>
        <source>エラー: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>このお知らせは一度だけ表示します。</source>
        <translation>This notice is shown only once.</translation>
    </message>
    <message>
        <source>gpsd が応答しません (起動していないか、ﾎｽﾄ・ﾎﾟｰﾄが違います)</source>
        <translation>gpsd does not answer (not running, or another host or port)</translation>
    </message>
    <message>
        <source>gpsd に受信機がありません</source>
        <translation>gpsd has no receiver</translation>
    </message>
    <message>
        <source>gpsd に装置 %1 がありません</source>
        <translation>gpsd has no device %1</translation>
    </message>
    <message>
        <source>gpsd との接続か gpsd の受信機がなくなりました (戻れば自動で再接続します)</source>
        <translation>The link to gpsd or gpsd&apos;s receiver is gone (reconnects by itself when it is back)</translation>
    </message>
    <message>
        <source>gpsd との接続か gpsd の装置 %1 がなくなりました (戻れば自動で再接続します)</source>
        <translation>The link to gpsd or gpsd&apos;s device %1 is gone (reconnects by itself when it is back)</translation>
    </message>
    <message>
        <source>gpsd と再び接続しました</source>
        <translation>Connected to gpsd again</translation>
    </message>
    <message>
        <source>他のﾌﾟﾛｸﾞﾗﾑ (gpsd や、このﾓﾆﾀのもう一つのｺﾋﾟｰなど) がﾎﾟｰﾄを使っています</source>
        <translation>Another program (gpsd, or another copy of this monitor) is using the port</translation>
    </message>
    <message>
        <source>「GPS時間をPCへ設定する」</source>
        <translation>&quot;Set PC clock to GPS&quot;</translation>
    </message>
    <message>
        <source>パソコンの時計は NTP で合わせられています。</source>
        <translation>The computer&apos;s clock is kept by NTP.</translation>
    </message>
    <message>
        <source>%1の設定があっても、時計は変えません。</source>
        <translation>The clock is not changed, whatever %1 says.</translation>
    </message>
    <message>
        <source>GPS で合わせるには、先に NTP を止めてください (timedatectl set-ntp false)。</source>
        <translation>To set it from GPS, stop NTP first (timedatectl set-ntp false).</translation>
    </message>
    <message>
        <source>時刻サービスが許可しませんでした (管理者の認証が必要です)。</source>
        <translation>The time service refused (an administrator&apos;s authentication is needed).</translation>
    </message>
    <message>
        <source>%1は、この実行の間は使いません。</source>
        <translation>%1 is not used for the rest of this run.</translation>
    </message>
    <message>
        <source>時刻サービス (systemd-timedated) に届きません。</source>
        <translation>The time service (systemd-timedated) cannot be reached.</translation>
    </message>
</context>
<context>
    <name>Start</name>
    <message>
        <source>システムのライブラリの場所（%1）</source>
        <translation>the system&apos;s library folders (%1)</translation>
    </message>
    <message>
        <source>シリアル制御ライブラリ librs232c.so が見つかりません。</source>
        <translation>The serial control library librs232c.so was not found.</translation>
    </message>
    <message>
        <source>探した場所:</source>
        <translation>Looked in:</translation>
    </message>
    <message>
        <source>シリアル制御ライブラリ %1 を読み込めません。</source>
        <translation>The serial control library %1 cannot be loaded.</translation>
    </message>
    <message>
        <source>ファイルが壊れているか、この機械のものでないか、必要なライブラリが足りません。</source>
        <translation>The file is damaged, made for another machine, or needs a library that is missing.</translation>
    </message>
    <message>
        <source>%1 はシリアル制御ライブラリではありません。</source>
        <translation>%1 is not a serial control library.</translation>
    </message>
    <message>
        <source>シリアル制御ライブラリ %1 が開始を拒みました。</source>
        <translation>The serial control library %1 refused to start.</translation>
    </message>
    <message>
        <source>シリアル制御ライブラリ %1 がシリアル制御を登録しませんでした。</source>
        <translation>The serial control library %1 registered no serial control.</translation>
    </message>
    <message>
        <source>詳しい理由は標準エラー出力に書きました。</source>
        <translation>The details are on standard error.</translation>
    </message>
    <message>
        <source>ROVANTIS を起動できません。</source>
        <translation>ROVANTIS cannot start.</translation>
    </message>
    <message>
        <source>メインウィンドウを作れません。</source>
        <translation>The main window cannot be made.</translation>
    </message>
</context>
<context>
    <name>Tables</name>
    <message>
        <source>ﾟ</source>
        <translation>º</translation>
    </message>
    <message>
        <source>～</source>
        <translation>~</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>火</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>水</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>木</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>金</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>土</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>衛星探査中</source>
        <translation>Searching</translation>
    </message>
    <message>
        <source>衛星同期中</source>
        <translation>Syncing</translation>
    </message>
    <message>
        <source>計測可能</source>
        <translation>Ranging</translation>
    </message>
    <message>
        <source>電波遮断</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>衛星不健康</source>
        <translation>Unhealthy</translation>
    </message>
    <message>
        <source>衛星使用中</source>
        <translation>In use</translation>
    </message>
</context>
<context>
    <name>Time</name>
    <message>
        <source>%1曜日</source>
        <translation>%1</translation>
    </message>
</context>
</TS>
